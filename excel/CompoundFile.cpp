/*
 * Tells what a compound file holds from the names in its directory. SectorReader reads the
 * 512-byte header and finds each sector's successor through the allocation table. The header lists
 * the first 109 sectors of that table directly, and a chain of list sectors holds the rest.
 * compoundFileEntries follows the directory chain and gathers entry names, and every walk is
 * capped at one link more than the file has sectors. When that walk fails, classifyCompoundFile
 * scans the raw bytes for the encryption stream names instead.
 */
#include "excel/CompoundFile.h"

#include <QFile>
#include <QIODevice>

#include <cstdint>

namespace excel {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr int kHeaderFatEntries = 109;
constexpr int kDirectoryEntrySize = 128;

std::uint32_t le32(const QByteArray& bytes, qsizetype at)
{
    return std::uint32_t(uchar(bytes[at])) | std::uint32_t(uchar(bytes[at + 1])) << 8 | std::uint32_t(uchar(bytes[at + 2])) << 16 |
           std::uint32_t(uchar(bytes[at + 3])) << 24;
}

std::uint16_t le16(const QByteArray& bytes, qsizetype at)
{
    return std::uint16_t(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

// Sectors of the file, reached through the header's allocation table.
class SectorReader {
public:
    explicit SectorReader(QIODevice& device) : device_(device) {}

    bool readHeader()
    {
        header_ = readAt(0, 512);
        if (header_.size() != 512 || !hasCompoundFileSignature(header_))
            return false;
        // The header field read here is the power of two of the sector size: 9 gives 512-byte
        // sectors and 12 gives 4096; any other value makes the header unreadable.
        const int shift = le16(header_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        sectorSize_ = qint64(1) << shift;
        // Never follow more links than the file has sectors: a loop ends there.
        maxLinks_ = device_.size() / sectorSize_ + 1;
        return true;
    }

    std::uint32_t firstDirectorySector() const { return le32(header_, 0x30); }
    qint64 sectorSize() const { return sectorSize_; }
    qint64 maxLinks() const { return maxLinks_; }

    // The header fills the slot before sector 0, so sector n starts at (n + 1) × size: with
    // 512-byte sectors, sector 0 is at byte 512 and sector 3 at byte 2048. A failed seek or short
    // read returns fewer bytes, which every caller rejects.
    QByteArray sector(std::uint32_t number) { return readAt((qint64(number) + 1) * sectorSize_, sectorSize_); }

    // The sector after `number` in its chain; nothing when the table cannot be read.
    std::optional<std::uint32_t> next(std::uint32_t number)
    {
        // Each table sector holds sectorSize / 4 entries. With 512-byte sectors, sector 300 is
        // entry 300 % 128 = 44 of table sector 300 / 128 = 2, read at byte 176 of that sector.
        const qint64 perSector = sectorSize_ / 4;
        const std::optional<std::uint32_t> fatSector = allocationSector(number / perSector);
        if (!fatSector || *fatSector >= kMaxRegularSector)
            return std::nullopt;
        const QByteArray entry = readAt((qint64(*fatSector) + 1) * sectorSize_ + (number % perSector) * 4, 4);
        if (entry.size() != 4)
            return std::nullopt;
        return le32(entry, 0);
    }

private:
    QByteArray readAt(qint64 offset, qint64 size)
    {
        if (!device_.seek(offset))
            return {};
        return device_.read(size);
    }

    // The sector number of the allocation table's sector `index`: the first
    // 109 are listed in the header, the rest in a chain of list sectors.
    std::optional<std::uint32_t> allocationSector(qint64 index)
    {
        if (index < kHeaderFatEntries)
            return le32(header_, 0x4C + index * 4);
        // With 512-byte sectors each list sector names 127 table sectors. For index 300, remaining
        // starts at 191, one link is followed, and entry 64 of the second list sector is read.
        const qint64 perList = sectorSize_ / 4 - 1; // the last entry links the next list
        qint64 remaining = index - kHeaderFatEntries;
        std::uint32_t list = le32(header_, 0x44);
        for (qint64 links = 0; remaining >= perList; remaining -= perList, ++links) {
            if (list >= kMaxRegularSector || links > maxLinks_)
                return std::nullopt;
            const QByteArray bytes = sector(list);
            if (bytes.size() != sectorSize_)
                return std::nullopt;
            list = le32(bytes, perList * 4);
        }
        if (list >= kMaxRegularSector)
            return std::nullopt;
        const QByteArray bytes = sector(list);
        if (bytes.size() != sectorSize_)
            return std::nullopt;
        return le32(bytes, remaining * 4);
    }

    QIODevice& device_;
    QByteArray header_;
    qint64 sectorSize_ = 512;
    qint64 maxLinks_ = 0;
};

// The names of the used entries of one directory sector.
void appendEntryNames(const QByteArray& sector, QStringList& names)
{
    for (qsizetype at = 0; at + kDirectoryEntrySize <= sector.size(); at += kDirectoryEntrySize) {
        const int nameBytes = le16(sector, at + 0x40);
        const int type = uchar(sector[at + 0x42]);
        // Type 0 marks an unused entry. The stored length counts bytes including the closing NUL,
        // so only 2 to 64 bytes are accepted and other lengths are skipped.
        if (type == 0 || nameBytes < 2 || nameBytes > 64)
            continue;
        QString name;
        // The closing NUL is left out: "Workbook" stored in 18 bytes yields 8 characters.
        for (int i = 0; i + 2 < nameBytes; i += 2)
            name.append(QChar(le16(sector, at + i)));
        names.append(name);
    }
}

bool containsName(const QStringList& names, const char* wanted)
{
    return names.contains(QLatin1String(wanted), Qt::CaseInsensitive);
}

QByteArray utf16le(QLatin1StringView text)
{
    QByteArray bytes;
    for (const char c : text)
        bytes.append(c).append('\0');
    return bytes;
}

// The stream names of an encrypted package, as directory entries store
// them: UTF-16LE at the start of a 128-byte entry.
bool mentionsEncryptionStreams(QIODevice& device)
{
    const QByteArray info = utf16le(QLatin1StringView("EncryptionInfo"));
    const QByteArray package = utf16le(QLatin1StringView("EncryptedPackage"));
    // Reads in 1 MiB chunks. base is the file offset of the chunk's first byte, and carry repeats
    // the previous chunk's last 128 bytes, so a name cut at a chunk boundary is still found whole.
    constexpr qint64 kChunk = 1 << 20;
    if (!device.seek(0))
        return false;
    qint64 base = 0;
    QByteArray carry;
    while (!device.atEnd()) {
        const QByteArray chunk = carry + device.read(kChunk);
        // A read that adds nothing, at the end or on an error, stops the scan instead of looping.
        if (chunk.size() <= carry.size())
            break;
        // Only hits at multiples of 128 count: directory sectors start at multiples of the sector
        // size, so each entry name starts on a 128-byte boundary. The same text elsewhere in the
        // file is ignored.
        for (const QByteArray* name : {&info, &package})
            for (qsizetype hit = chunk.indexOf(*name); hit >= 0; hit = chunk.indexOf(*name, hit + 1))
                if ((base + hit) % kDirectoryEntrySize == 0)
                    return true;
        const qsizetype keep = qMin<qsizetype>(chunk.size(), kDirectoryEntrySize);
        base += chunk.size() - keep;
        carry = chunk.right(keep);
    }
    return false;
}

} // namespace

bool hasCompoundFileSignature(const QByteArray& head)
{
    return head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

std::optional<QStringList> compoundFileEntries(QIODevice& device)
{
    SectorReader reader(device);
    if (!reader.readHeader())
        return std::nullopt;
    QStringList names;
    std::uint32_t current = reader.firstDirectorySector();
    // A reserved sector number, a short sector, an unreadable table entry or more links than
    // maxLinks makes the whole directory count as damaged.
    for (qint64 links = 0; current != kEndOfChain; ++links) {
        if (current >= kMaxRegularSector || links > reader.maxLinks())
            return std::nullopt;
        const QByteArray sector = reader.sector(current);
        if (sector.size() != reader.sectorSize())
            return std::nullopt;
        appendEntryNames(sector, names);
        const std::optional<std::uint32_t> next = reader.next(current);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return names;
}

CompoundFileKind classifyCompoundFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CompoundFileKind::OldWorkbook;
    const std::optional<QStringList> names = compoundFileEntries(file);
    if (!names)
        return mentionsEncryptionStreams(file) ? CompoundFileKind::Encrypted : CompoundFileKind::OldWorkbook;
    // Encryption names are checked first, so a directory holding both kinds of names counts as
    // encrypted.
    if (containsName(*names, "EncryptionInfo") || containsName(*names, "EncryptedPackage"))
        return CompoundFileKind::Encrypted;
    if (containsName(*names, "Workbook") || containsName(*names, "Book"))
        return CompoundFileKind::OldWorkbook;
    return CompoundFileKind::Other;
}

} // namespace excel
