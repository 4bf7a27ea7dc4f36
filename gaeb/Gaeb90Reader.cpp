// GAEB 90 (phases 81 to 86): records of 80 columns in code page 850 (or,
// where the bytes show it, in the code page an older program wrote), the
// record type in columns 1-2, the data in 3-74, the record number in 75-80
// (not read: the order of the lines is what counts). Lines may end with
// CR LF, LF or CR. Every field the format defines is read; what the tender
// model has no place for becomes one finding per field (or record type)
// with a count, never a silent loss.

#include "gaeb/FindingSink.h"
#include "gaeb/Gaeb90CodePage.h"
#include "gaeb/HiddenControls.h"
#include "gaeb/Readers.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QHash>

#include <algorithm>

namespace gaeb {
namespace {

using tender::Decimal;
using tender::Severity;

// Every record is cut or padded to this width in splitRecords, so a field read of any columns
// between 1 and 80 stays inside the record's bytes.
constexpr int kColumns = 80;

// One non-blank line of the file: its bytes with control bytes blanked, its line number counting
// blank lines too, and its record type decoded from columns 1-2.
struct Record {
    QByteArray bytes; // exactly 80 columns
    int line = 0;
    QString type;
};

// One part of the ordinal number by the mask (OZ-Maske, record 00 columns
// 63-71): its kind and its columns within the nine of the number.
struct MaskPart {
    tender::BreakdownLevel::Type type;
    // Counted from column 3 of the record: start 0 is column 3 and start 8 is column 11.
    int start = 0; // 0-based within the number
    int length = 0;
};

// Reads one file in a single pass. read() splits the bytes into records and hands each one, by its
// type, to a method that fills result_.tender. What has no place in the model goes to sink_ as
// findings. Open groups, the current item and the open text are kept in members between records,
// so records must be handled in file order.
class Gaeb90 {
public:
    Gaeb90(const QByteArray& bytes, const QString& fileName, const FileType& type) : bytes_(bytes), fileName_(fileName), type_(type) {}
    ReadResult read();

private:
    // ---- lines and fields ----
    void splitRecords();
    // Columns are 1-based and inclusive, as in the format. Bytes are decoded in the code page
    // chosen for the file, and hidden control characters become the replacement character.
    QString field(const Record& r, int from, int to) const;
    QString text(const Record& r, int from, int to) const { return field(r, from, to).trimmed(); }
    bool blank(const Record& r, int from, int to) const;
    std::optional<Decimal> number(const Record& r, int from, int to, int places, int signColumn, const QString& name);
    void unplaced(const Record& r, int from, int to, const QString& name);
    void filler(const Record& r, int from, int to);
    void recordUnplaced(const Record& r, const QString& name);
    [[noreturn]] void fail(const Record& r, int from, int to, const QString& text) const;
    void finding(const QString& key, Severity severity, const Record& r, int from, int to, const QString& text,
                 const QString& rule = QString());

    // An offer: its text complements are the bidder's filled-in words and
    // its groups may come without records 11; neither is a loss there.
    bool isOffer() const { return result_.tender.header.phase == 84; }

    // ---- structure ----
    void readMask(const Record& r);
    QStringList groupParts(const Record& r, int* depth, QString* item, QString* index);
    tender::Level& levelAt(const std::vector<int>& path);
    void openPath(const QStringList& parts, int depth, int line, bool explicitLast);
    void closeText();

    // ---- records ----
    void record00(const Record& r);
    void record01(const Record& r);
    void party(const Record& r, tender::Party& party);
    void record08(const Record& r);
    void record10(const Record& r);
    void record11(const Record& r);
    void record12(const Record& r);
    void record20(const Record& r);
    void record21(const Record& r);
    void record23(const Record& r);
    void record25(const Record& r);
    void record26(const Record& r);
    void record31(const Record& r);
    void record32(const Record& r);
    void record33(const Record& r);
    void record99(const Record& r);
    void kind(const Record& r, tender::Item& item);
    void alternative(const Record& r, tender::Item& item);

    QByteArray bytes_;
    QString fileName_;
    FileType type_;
    ReadResult result_;
    FindingSink sink_;
    std::vector<Record> records_;
    platform::CodePage codePage_ = platform::CodePage::Cp850;

    // Set by readMask from record 00. read() requires record 00 first, so the mask is known before
    // any number is split.
    std::vector<MaskPart> mask_;
    QString maskText_;
    bool maskRead_ = false;
    // True when column 74 of record 00 holds "X". Every number then has the lot from record 10 as
    // its first part.
    bool hasLots_ = false;
    QString lot_;
    // The open groups from the root: their indices and their parts.
    std::vector<int> openPath_;
    // Kept the same length as openPath_: the part string of each open group, compared with the
    // parts of each new number.
    QStringList openParts_;
    // Every group by its parts (the first of a number), for its totals.
    QHash<QString, std::vector<int>> groups_;
    // The group whose record 12 may follow (after its 11).
    bool titleOpen_ = false;
    QStringList title_;

    enum class TextTarget { None, Item, Remark, Skipped };
    // Where records 25 and 26 go. With None they are reported as orphans; with Skipped they are
    // dropped silently, because their own record was already reported.
    TextTarget target_ = TextTarget::None;
    // The position last added. A price record compares itemNumber_, the raw columns 3-11, with its
    // own number to decide whether its prices belong to this position.
    tender::Item* item_ = nullptr;
    QByteArray itemNumber_;
    // Record 25 lines of the current position, joined into its short text by closeText.
    QStringList shortLines_;
    std::optional<tender::Remark> remark_;
    // Counts every position added, including those made from price records alone; record 99's
    // count is checked against it.
    int positions_ = 0;
    // For each alternative group, the last serial given to an alternative whose number held only
    // the group.
    QHash<int, int> nextSerial_;
};

// The place names the file, line and record type, and the columns when from > 0: from 11 to 12
// gives ", Spalten 11-12", and from 13 to 13 gives ", Spalte 13".
[[noreturn]] void Gaeb90::fail(const Record& r, int from, int to, const QString& text) const
{
    QString place = QStringLiteral("%1, Zeile %2, Satz %3").arg(quotedName(fileName_)).arg(r.line).arg(r.type);
    if (from > 0)
        place += from == to ? QStringLiteral(", Spalte %1").arg(from) : QStringLiteral(", Spalten %1-%2").arg(from).arg(to);
    throw platform::EConvertError(QStringLiteral("%1: %2").arg(place, text));
}

// Every finding goes through the sink, so one key hit on many lines becomes one finding at its
// first line, with a count.
void Gaeb90::finding(const QString& key, Severity severity, const Record& r, int from, int to, const QString& text, const QString& rule)
{
    sink_.add(key, severity, r.line, r.type, from, to, text, rule);
}

void Gaeb90::splitRecords()
{
    QByteArray data = bytes_;
    // Trailing bytes of this value are cut before the code page is chosen, so they neither weigh
    // in the choice nor form a last record.
    while (data.endsWith('\x1A'))
        data.chop(1);
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
        Record first;
        first.line = 1;
        finding(
            QStringLiteral("bom"), Severity::Warning, first, 0, 0,
            QStringLiteral("Die Datei beginnt mit der Kennung für UTF-8; gelesen wird sie, wie GAEB 90 es vorschreibt, in Codepage 850."),
            QStringLiteral("gaeb90-codepage"));
    }
    // The code page is chosen once, from all bytes, before any line is decoded, so every record of
    // the file is read in the same page.
    codePage_ = gaeb90CodePage(data);
    // True from the start for code page 850, so the code page finding is given only for other
    // pages, and then only once, at the first line holding a byte above 127.
    bool codePageNamed = codePage_ == platform::CodePage::Cp850;
    int line = 0;
    qsizetype start = 0;
    int emptyLines = 0;
    int firstEmpty = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n')
            ++end;
        // Blank lines are counted as well, so findings name the lines as they stand in the file.
        ++line;
        QByteArray bytes = data.mid(start, end - start);
        // CR LF is one line end, a lone CR or LF another.
        start = end + 1;
        // For "A\r\nB" the first line ends at the CR, and start then skips the LF as well, so the
        // LF does not make an empty line of its own.
        if (end < data.size() && data[end] == '\r' && start < data.size() && data[start] == '\n')
            ++start;
        // Lines of only whitespace are skipped. They are reported once after the loop, at the
        // first of them.
        if (bytes.trimmed().isEmpty()) {
            if (emptyLines++ == 0)
                firstEmpty = line;
            continue;
        }
        Record r;
        r.line = line;
        bool control = false;
        // Control bytes become blanks before the fields are cut, so blank() and the field reads
        // treat them as empty columns.
        for (char& c : bytes) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
                c = ' ';
                control = true;
            }
        }
        // Only non-blank text from column 81 on is reported. The line is cut to 80 columns either
        // way.
        if (bytes.size() > kColumns) {
            if (!QByteArrayView(bytes).sliced(kColumns).trimmed().isEmpty()) {
                // The type is set here only so that the long-line finding can name it; it is
                // decoded again below.
                r.type = QString::fromLatin1(bytes.left(2));
                finding(QStringLiteral("long"), Severity::Warning, r, kColumns + 1, int(bytes.size()),
                        QStringLiteral("Die Zeile ist länger als 80 Zeichen; was ab Spalte 81 steht, wird nicht gelesen."),
                        QStringLiteral("gaeb90-zeilenlaenge"));
            }
            bytes.truncate(kColumns);
        }
        // Short lines are padded with blanks, so every field of the layout exists in every record
        // and reads as blank when it was absent.
        r.bytes = bytes.leftJustified(kColumns, ' ');
        r.type = platform::decode(codePage_, QByteArrayView(r.bytes).first(2));
        if (!codePageNamed && std::any_of(r.bytes.begin(), r.bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            codePageNamed = true;
            finding(QStringLiteral("codepage-read"), Severity::Warning, r, 0, 0, notCp850Text(codePage_),
                    QStringLiteral("gaeb90-codepage"));
        }
        if (control)
            finding(QStringLiteral("control"), Severity::Warning, r, 0, 0,
                    QStringLiteral("Steuerzeichen in der Zeile werden als Leerzeichen gelesen."), QStringLiteral("gaeb90-steuerzeichen"));
        // Bytes the code page leaves open read as control characters.
        for (const QChar c : platform::decode(codePage_, QByteArrayView(r.bytes).sliced(2, 72))) {
            if (isHiddenControl(c.unicode()))
                finding(QStringLiteral("hidden:%1").arg(c.unicode()), Severity::Warning, r, 3, 74, hiddenControlText(c.unicode()),
                        QStringLiteral("gaeb90-steuerzeichen"));
        }
        // Umlauts of UTF-8 (and some of code page 1252) become frame and
        // block characters in code page 850, which no tender text holds.
        const QString data = field(r, 3, 74);
        // The first frame character of a line is enough; the shared key turns all affected lines
        // into one finding.
        for (const QChar c : data) {
            if (c.unicode() >= 0x2500 && c.unicode() <= 0x25FF) {
                finding(QStringLiteral("codepage"), Severity::Warning, r, 3, 74,
                        QStringLiteral("Rahmenzeichen „%1“ in einem Text: die Datei ist wohl nicht in Codepage 850 geschrieben; die "
                                       "Texte werden wie geschrieben gelesen.")
                            .arg(c),
                        QStringLiteral("gaeb90-codepage"));
                break;
            }
        }
        records_.push_back(std::move(r));
    }
    if (emptyLines > 0) {
        Record r;
        r.line = firstEmpty;
        finding(QStringLiteral("empty"), Severity::Warning, r, 0, 0, QStringLiteral("Leere Zeilen werden übergangen."),
                QStringLiteral("gaeb90-leerzeile"));
    }
}

// Columns 14-28, for example, slice 15 bytes starting at index 13.
QString Gaeb90::field(const Record& r, int from, int to) const
{
    QString text = platform::decode(codePage_, QByteArrayView(r.bytes).sliced(from - 1, to - from + 1));
    for (QChar& c : text) {
        if (isHiddenControl(c.unicode()))
            c = QChar(kReplacementCharacter);
    }
    return text;
}

// Compares raw bytes with a blank, so padding and blanked control bytes count as blank.
bool Gaeb90::blank(const Record& r, int from, int to) const
{
    for (int i = from - 1; i < to; ++i)
        if (r.bytes[i] != ' ')
            return false;
    return true;
}

// A number with an implied decimal point: `places` of its digits are
// decimals; blanks in front stand for zeros; the sign ("-" or blank, "+")
// in `signColumn` (0: none).
std::optional<Decimal> Gaeb90::number(const Record& r, int from, int to, int places, int signColumn, const QString& name)
{
    // A blank field means the value is absent, not zero, and no finding is given.
    if (blank(r, from, to))
        return std::nullopt;
    QByteArray digits = r.bytes.mid(from - 1, to - from + 1);
    // Only leading blanks are dropped. A blank between or after the digits fails the digit test
    // below.
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == ' ')
        ++lead;
    digits = digits.mid(lead);
    bool ok = !digits.isEmpty();
    for (char c : digits)
        ok = ok && c >= '0' && c <= '9';
    bool negative = false;
    // A blank or "+" is positive and "-" negative; any other character in the sign column makes
    // the whole number unreadable.
    if (signColumn > 0) {
        const char sign = r.bytes[signColumn - 1];
        if (sign == '-')
            negative = true;
        else if (sign != ' ' && sign != '+')
            ok = false;
    }
    if (!ok) {
        // When the sign stands left of the digits, the finding spans from the sign, so its text
        // shows sign and digits together.
        const int shownFrom = signColumn > 0 && signColumn < from ? signColumn : from;
        // The key holds the record type and the first column, so each numeric field of each record
        // type gets its own finding.
        finding(QStringLiteral("number:%1:%2").arg(r.type).arg(from), Severity::Error, r, shownFrom, to,
                QStringLiteral("%1 „%2“ (Satz %3, Spalten %4-%5) ist keine Zahl und wird nicht übernommen.")
                    .arg(name, field(r, shownFrom, to).trimmed(), r.type)
                    .arg(shownFrom)
                    .arg(to),
                QStringLiteral("gaeb90-zahl"));
        return std::nullopt;
    }
    // Eleven or twelve digits fit the range of a decimal of six places.
    std::int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    std::int64_t scale = 1;
    for (int i = places; i < Decimal::kPlaces; ++i)
        scale *= 10;
    // Quantity "   1234567" with 3 places: value 1234567 and scale 1000 give 1234567000
    // millionths, which is 1234.567.
    const Decimal result = Decimal::fromMillionths(value * scale);
    return negative ? -result : result;
}

// A blank field loses nothing and says nothing. The key is per record type and first column.
void Gaeb90::unplaced(const Record& r, int from, int to, const QString& name)
{
    if (blank(r, from, to))
        return;
    const QString range = from == to ? QStringLiteral("Spalte %1").arg(from) : QStringLiteral("Spalten %1-%2").arg(from).arg(to);
    finding(QStringLiteral("field:%1:%2").arg(r.type).arg(from), Severity::Warning, r, from, to,
            QStringLiteral("%1 „%2“ (Satz %3, %4) hat im Modell keinen Platz und wird nicht übernommen.")
                .arg(name, text(r, from, to), r.type, range),
            QStringLiteral("gaeb90-feld-nicht-uebernommen"));
}

// Columns the layout leaves empty: anything written there is reported, never read.
void Gaeb90::filler(const Record& r, int from, int to)
{
    if (blank(r, from, to))
        return;
    finding(QStringLiteral("filler:%1:%2").arg(r.type).arg(from), Severity::Warning, r, from, to,
            QStringLiteral("Satz %1, Spalten %2-%3 sind nach dem Satzaufbau leer; „%4“ wird nicht übernommen.")
                .arg(r.type)
                .arg(from)
                .arg(to)
                .arg(text(r, from, to)),
            QStringLiteral("gaeb90-leerspalten"));
}

// One finding per record type, however often it occurs.
void Gaeb90::recordUnplaced(const Record& r, const QString& name)
{
    finding(QStringLiteral("record:") + r.type, Severity::Warning, r, 1, 2,
            QStringLiteral("Satz %1 (%2) hat im Modell keinen Platz und wird nicht übernommen.").arg(r.type, name),
            QStringLiteral("gaeb90-satz-nicht-uebernommen"));
}

// ---- structure ----

void Gaeb90::readMask(const Record& r)
{
    maskRead_ = true;
    // Columns 63-71 are indices 62-70 of the record.
    const QByteArray mask = r.bytes.mid(62, 9);
    std::vector<MaskPart> parts;
    bool ok = true;
    // The parts must come in this order: levels, then item digits "P", then index digits "I", then
    // only blanks. A blank is read as '0'.
    int state = 0; // 0 levels, 1 item, 2 index, 3 fill
    char last = '0';
    for (int i = 0; i < 9 && ok; ++i) {
        const char c = mask[i] == ' ' ? '0' : mask[i];
        // Levels rise by one from '1', and a repeated digit widens the level. "1122PPPPI" gives
        // levels at 0-1 and 2-3, the item at 4-7 and the index at 8.
        if (state == 0 && c >= '1' && c <= '4') {
            if (c == last)
                ++parts.back().length;
            else if (c == last + 1)
                parts.push_back({tender::BreakdownLevel::Type::Level, i, 1});
            else
                ok = false;
            last = c;
        } else if (c == 'P' && state <= 1) {
            if (state == 1)
                ++parts.back().length;
            else
                parts.push_back({tender::BreakdownLevel::Type::Item, i, 1});
            state = 1;
        } else if (c == 'I' && (state == 1 || state == 2)) {
            if (state == 2)
                ++parts.back().length;
            else
                parts.push_back({tender::BreakdownLevel::Type::Index, i, 1});
            state = 2;
        } else if (c == '0' && state >= 1) {
            state = 3;
        } else {
            ok = false;
        }
    }
    // A mask without any "P" is unreadable too. The fallback reads all nine columns as one item
    // number.
    if (!ok || state == 0) {
        finding(QStringLiteral("mask"), Severity::Error, r, 63, 71,
                QStringLiteral("Die OZ-Maske „%1“ (Satz 00, Spalten 63-71) ist nicht lesbar; die Ordnungszahlen werden ungegliedert "
                               "gelesen.")
                    .arg(QString::fromLatin1(mask)),
                QStringLiteral("gaeb90-oz-maske"));
        parts = {{tender::BreakdownLevel::Type::Item, 0, 9}};
    }
    mask_ = parts;
    maskText_ = QString::fromLatin1(mask);
    tender::Breakdown& breakdown = result_.tender.breakdown;
    breakdown.levels.clear();
    // The lot level, two columns wide, comes first, matching columns 3-4 of records 10 and 33.
    if (hasLots_)
        breakdown.levels.push_back({tender::BreakdownLevel::Type::Lot, 2, false, QString()});
    for (const MaskPart& part : mask_)
        breakdown.levels.push_back({part.type, part.length, true, QString()});
}

// The group parts of the number in columns 3-11 (with the lot in front
// where the file has lots), how many of them are filled from the first
// on, and the item and index parts.
QStringList Gaeb90::groupParts(const Record& r, int* depth, QString* item, QString* index)
{
    const QString number = field(r, 3, 11);
    QStringList groups;
    // With lots, the lot of the last record 10 is the first part, so depth counts it as well.
    if (hasLots_)
        groups.append(lot_);
    item->clear();
    index->clear();
    for (const MaskPart& part : mask_) {
        const QString value = number.mid(part.start, part.length).trimmed();
        if (part.type == tender::BreakdownLevel::Type::Level)
            groups.append(value);
        else if (part.type == tender::BreakdownLevel::Type::Item)
            *item = value;
        else
            *index = value;
    }
    // Characters where the mask has no place are not part of any level;
    // two numbers that differ only there would read as one.
    for (int i = 0; i < 9; ++i) {
        const bool covered =
            std::any_of(mask_.begin(), mask_.end(), [i](const MaskPart& part) { return i >= part.start && i < part.start + part.length; });
        // Raw bytes of columns 3-11 are checked; one finding per record is enough, hence the
        // break.
        if (!covered && r.bytes[2 + i] != ' ') {
            finding(QStringLiteral("oz-beyond"), Severity::Error, r, 3, 11,
                    QStringLiteral("Die Ordnungszahl „%1“ hat Zeichen, wo die OZ-Maske „%2“ (Satz 00, Spalten 63-71) keine Stelle hat; "
                                   "sie werden nicht übernommen.")
                        .arg(number.trimmed(), maskText_),
                    QStringLiteral("gaeb90-oz-maske"));
            break;
        }
    }
    *depth = 0;
    // Depth is the run of filled parts from the first: the parts "01", "", "03" give depth 1 and a
    // gap finding.
    while (*depth < groups.size() && !groups[*depth].isEmpty())
        ++*depth;
    for (int i = *depth; i < groups.size(); ++i) {
        if (!groups[i].isEmpty()) {
            finding(QStringLiteral("gap"), Severity::Error, r, 3, 11,
                    QStringLiteral("Die Ordnungszahl „%1“ hat eine leere Stufe vor einer gefüllten; gelesen bis zur leeren Stufe.")
                        .arg(number.trimmed()),
                    QStringLiteral("gaeb90-oz-luecke"));
            break;
        }
    }
    return groups;
}

tender::Level& Gaeb90::levelAt(const std::vector<int>& path)
{
    // Indices run from the root BoQ, one level of nesting per entry.
    tender::Level* level = &result_.tender.boq;
    for (int index : path)
        level = &level->levels[size_t(index)];
    return *level;
}

// Makes the open groups those of the first `depth` parts: groups that
// match stay open, others close, missing ones open (a group the file
// opens without its record 11 is named in a finding).
void Gaeb90::openPath(const QStringList& parts, int depth, int line, bool explicitLast)
{
    int keep = 0;
    // keep is the length of the common prefix of the open parts and the new ones; groups beyond it
    // close.
    while (keep < depth && keep < int(openParts_.size()) && openParts_[keep] == parts[keep])
        ++keep;
    openPath_.resize(size_t(keep));
    while (openParts_.size() > keep)
        openParts_.removeLast();
    for (int level = keep; level < depth; ++level) {
        tender::Level& parent = levelAt(openPath_);
        tender::Level group;
        group.ordinalPart = parts[level];
        group.origin.fileLine = line;
        parent.addLevel(std::move(group));
        // The new group's index is taken as size - 1, which relies on addLevel appending at the
        // back.
        openPath_.push_back(int(parent.levels.size()) - 1);
        openParts_.append(parts[level]);
        // A line feed joins the parts because no part can hold one after control bytes were
        // blanked. So "1.2" and "3" cannot collide with "1" and "2.3".
        const QString key = QStringList(parts.mid(0, level + 1)).join(QLatin1Char('\n'));
        // The first group with these parts keeps the key, so a record 32 total goes to that group
        // even when the same number is opened again later.
        if (!groups_.contains(key))
            groups_.insert(key, openPath_);
        // Only the deepest group of an explicit record has its own record 11. Groups opened on the
        // way to it, and all groups opened by positions, are derived. Offers skip the finding.
        if (!(explicitLast && level == depth - 1) && !isOffer()) {
            Record r;
            r.line = line;
            r.type = QStringLiteral("11");
            finding(QStringLiteral("derived"), Severity::Warning, r, 3, 11,
                    QStringLiteral("Die Gruppe „%1“ hat keinen Satz 11; sie wird aus den Ordnungszahlen gebildet, ohne Titel.")
                        .arg(QStringList(parts.mid(0, level + 1)).join(QLatin1Char('.'))),
                    QStringLiteral("gaeb90-gruppe-abgeleitet"));
        }
    }
}

// The texts after a position or a note end with the next record of
// another type.
void Gaeb90::closeText()
{
    // The short text is set only here, when a record that is not text ends the position's text.
    if (target_ == TextTarget::Item && item_)
        item_->shortText = shortLines_.join(QLatin1Char(' ')).simplified();
    if (remark_) {
        // A note with neither outline nor paragraphs is dropped with a finding; otherwise it is
        // added to the innermost group open at the time.
        if (remark_->paragraphs.isEmpty() && remark_->outline.isEmpty()) {
            Record r;
            r.line = remark_->origin.fileLine;
            r.type = QStringLiteral("20");
            finding(QStringLiteral("remark-empty"), Severity::Warning, r, 0, 0,
                    QStringLiteral("Ein Hinweis (Satz 20) ohne Text wird übergangen."), QStringLiteral("gaeb90-hinweis-leer"));
        } else {
            levelAt(openPath_).addRemark(std::move(*remark_));
        }
        remark_.reset();
    }
    target_ = TextTarget::None;
    shortLines_.clear();
    // Cleared so that record 12 continues a title only directly after its record 11.
    titleOpen_ = false;
}

// ---- records ----

void Gaeb90::record00(const Record& r)
{
    tender::Header& header = result_.tender.header;
    const QString phase = field(r, 11, 12);
    bool ok = false;
    const int dp = phase.toInt(&ok);
    // A phase outside 81-86 throws and ends the read.
    if (!ok || dp < 81 || dp > 86)
        fail(r, 11, 12, QStringLiteral("Phase „%1“ wird nicht gelesen; gelesen werden die Phasen 81 bis 86.").arg(phase.trimmed()));
    header.phase = dp;
    result_.type.phase = dp;
    const QString outline = field(r, 13, 13);
    // "L", "K" and blank are the defined marks; anything else is reported as a field without a
    // place.
    if (outline != QLatin1String("L") && outline != QLatin1String("K") && outline != QLatin1String(" "))
        unplaced(r, 13, 13, QStringLiteral("Kennzeichen Kurz-/Langtext"));
    header.awardNumber = text(r, 14, 28);
    unplaced(r, 29, 36, QStringLiteral("Datenverarbeitungsnummer des Auftraggebers"));
    unplaced(r, 37, 39, QStringLiteral("Bieternummer"));
    unplaced(r, 40, 54, QStringLiteral("Vergabenummer des Auftragnehmers"));
    unplaced(r, 55, 62, QStringLiteral("Datenverarbeitungsnummer des Auftragnehmers"));
    const QString version = field(r, 72, 73);
    if (version != QLatin1String("90") && version != QLatin1String("  "))
        unplaced(r, 72, 73, QStringLiteral("Ausgabe der Regelungen"));
    const QString lots = field(r, 74, 74);
    // hasLots_ must be known before readMask, which puts the lot level in front.
    hasLots_ = lots == QLatin1String("X");
    if (!hasLots_)
        unplaced(r, 74, 74, QStringLiteral("Loskennzeichen"));
    filler(r, 3, 10);
    readMask(r);
}

// A date TT.MM.JJ (years below 70 in this century).
QDate shortDate(const QString& text)
{
    // Only the exact TT.MM.JJ form is read; anything else gives an invalid date.
    if (text.size() != 8 || text[2] != QLatin1Char('.') || text[5] != QLatin1Char('.'))
        return {};
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    const int day = text.left(2).toInt(&ok1);
    const int month = text.mid(3, 2).toInt(&ok2);
    const int year = text.mid(6, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return {};
    // "05.03.69" gives 5 March 2069 and "05.03.70" gives 1970. A day that does not exist, such as
    // "31.02.99", gives an invalid date, which record01 reports.
    return QDate(year < 70 ? 2000 + year : 1900 + year, month, day);
}

void Gaeb90::record01(const Record& r)
{
    tender::Header& header = result_.tender.header;
    header.lvInfo = text(r, 3, 42);
    if (!blank(r, 43, 50)) {
        header.lvDate = shortDate(field(r, 43, 50));
        if (!header.lvDate.isValid())
            finding(QStringLiteral("date01"), Severity::Warning, r, 43, 50,
                    QStringLiteral("Das Datum des Leistungsverzeichnisses „%1“ (Satz 01, Spalten 43-50) ist nicht TT.MM.JJ und wird "
                                   "nicht übernommen.")
                        .arg(text(r, 43, 50)),
                    QStringLiteral("gaeb90-datum"));
    }
    unplaced(r, 51, 58, QStringLiteral("Datum der Angebotseröffnung"));
    unplaced(r, 59, 63, QStringLiteral("Uhrzeit der Angebotseröffnung"));
    unplaced(r, 64, 71, QStringLiteral("Ende der Zuschlagsfrist"));
    unplaced(r, 72, 72, QStringLiteral("Kennzeichen Preisangaben"));
    unplaced(r, 73, 73, QStringLiteral("Kennzeichen Lohngleitung"));
    filler(r, 74, 74);
}

// Records 03 and 04: the first one names the party, further ones add
// lines of its address.
void Gaeb90::party(const Record& r, tender::Party& party)
{
    const QString line = text(r, 3, 62);
    // The first record sets the name, and each later non-blank line becomes a line of the address.
    // While the name is empty, the next line becomes the name.
    if (party.name.isEmpty())
        party.name = line;
    else if (!line.isEmpty())
        party.address.append(line);
    filler(r, 63, 74);
}

void Gaeb90::record08(const Record& r)
{
    tender::Header& header = result_.tender.header;
    header.currencyCode = text(r, 3, 8);
    header.currencyName = text(r, 9, 58);
    filler(r, 59, 74);
}

void Gaeb90::record10(const Record& r)
{
    const QString number = text(r, 3, 4);
    // Without the lot mark of record 00, or without a number in columns 3-4, the record is only
    // reported.
    if (!hasLots_ || number.isEmpty()) {
        recordUnplaced(r, QStringLiteral("Los ohne Loskennzeichen in Satz 00 oder ohne Losnummer"));
        return;
    }
    lot_ = number;
    QStringList parts{lot_};
    // Opening the lot as a path of one part closes every group of the previous lot.
    openPath(parts, 1, r.line, true);
    tender::Level& level = levelAt(openPath_);
    // A repeated record 10 of the same lot keeps its first title.
    if (level.title.isEmpty())
        level.title = text(r, 5, 44);
    filler(r, 45, 74);
}

void Gaeb90::record11(const Record& r)
{
    int depth = 0;
    QString item;
    QString index;
    const QStringList parts = groupParts(r, &depth, &item, &index);
    const int own = hasLots_ ? 1 : 0;
    // With lots, the lot part alone is no group number, so at least one group part is needed
    // beyond it.
    if (depth <= own) {
        finding(QStringLiteral("11-number"), Severity::Error, r, 3, 11, QStringLiteral("Satz 11 ohne Nummer einer Gruppe wird übergangen."),
                QStringLiteral("gaeb90-gruppe-ohne-oz"));
        return;
    }
    openPath(parts, depth, r.line, true);
    titleOpen_ = true;
    const QString art = field(r, 12, 12);
    if (art != QLatin1String("N") && art != QLatin1String(" "))
        unplaced(r, 12, 12, QStringLiteral("Art des LV-Bereichs (Grund-/Wahlbereich)"));
    unplaced(r, 13, 16, QStringLiteral("Zuordnungszahl des LV-Bereichs"));
    const QString label = text(r, 17, 30);
    if (!label.isEmpty()) {
        // The name of the breakdown level ("Titel", "Abschnitt").
        tender::Breakdown& breakdown = result_.tender.breakdown;
        int level = 0;
        // The label goes to the breakdown level at the group's depth, the lot level counted too:
        // with lots, depth 2 names the first mask level. Only the first label of a level is kept.
        for (tender::BreakdownLevel& part : breakdown.levels) {
            if (part.type == tender::BreakdownLevel::Type::Item || part.type == tender::BreakdownLevel::Type::Index)
                break;
            if (++level == depth) {
                if (part.label.isEmpty())
                    part.label = label;
                break;
            }
        }
    }
    filler(r, 31, 74);
}

void Gaeb90::record12(const Record& r)
{
    if (!titleOpen_) {
        finding(QStringLiteral("12-orphan"), Severity::Warning, r, 3, 42,
                QStringLiteral("Satz 12 ohne vorangehenden Satz 11: der Titel „%1“ wird nicht übernommen.").arg(text(r, 3, 42)),
                QStringLiteral("gaeb90-satz-verwaist"));
        return;
    }
    tender::Level& level = levelAt(openPath_);
    const QString line = text(r, 3, 42);
    // Several records 12 join into one title with blanks, on the group that record 11 opened.
    level.title = level.title.isEmpty() ? line : level.title + QLatin1Char(' ') + line;
    filler(r, 43, 74);
}

void Gaeb90::record20(const Record& r)
{
    // closeText ran before this record, because 20 is not a text record, so no earlier note is
    // lost here.
    remark_.emplace();
    remark_->origin.fileLine = r.line;
    target_ = TextTarget::Remark;
    // In an offer, column 3 marks the bidder's filled-in words, which is no loss.
    if (!isOffer())
        unplaced(r, 3, 3, QStringLiteral("Textergänzung Auftraggeber"));
    filler(r, 4, 4);
    unplaced(r, 5, 5, QStringLiteral("Textsystem"));
    unplaced(r, 6, 22, QStringLiteral("Standardleistungsnummer"));
    filler(r, 23, 74);
}

void Gaeb90::kind(const Record& r, tender::Item& item)
{
    const QString kind = field(r, 12, 14);
    const QChar first = kind[0];
    const QChar second = kind[1];
    const QChar third = kind[2];
    // Allowed letters per column: N, G, A or S; N, E or M; N or L. Known letters are still read
    // when another column is unknown.
    const bool known =
        QStringLiteral("NGAS").contains(first) && QStringLiteral("NEM").contains(second) && QStringLiteral("NL").contains(third);
    if (!known) {
        finding(QStringLiteral("kind"), Severity::Error, r, 12, 14,
                QStringLiteral("Positionsart „%1“ (Satz 21, Spalten 12-14) ist keine der Regelungen; gelesen wird, was davon "
                               "bekannt ist.")
                    .arg(kind),
                QStringLiteral("gaeb90-positionsart"));
    }
    // "N" leaves the choice as it was; "S" has no place and is reported.
    if (first == QLatin1Char('G'))
        item.choice = tender::Choice::Base;
    else if (first == QLatin1Char('A'))
        item.choice = tender::Choice::Alternative;
    else if (first == QLatin1Char('S'))
        unplaced(r, 12, 12, QStringLiteral("Stundenlohnarbeiten"));
    if (second == QLatin1Char('E'))
        item.provision = tender::Provision::WithoutTotal;
    else if (second == QLatin1Char('M'))
        item.provision = tender::Provision::WithTotal;
    if (third == QLatin1Char('L')) {
        // The third letter is the only mark GAEB 90 has beside the kinds;
        // the tender model keeps it as the lump-sum mark.
        item.lumpSum = true;
        finding(QStringLiteral("third-L"), Severity::Warning, r, 14, 14,
                QStringLiteral("Positionstyp „L“ (Satz 21, Spalte 14) wird als Pauschalposition gelesen."),
                QStringLiteral("gaeb90-positionstyp-l"));
    }
}

// Base and alternative positions: columns 15-17 the group, column 18 the
// number within it (0 the base position). A number of one to four digits
// that is not of that form (some writers put the group alone there) is
// read as the group, the alternatives numbered in their order.
void Gaeb90::alternative(const Record& r, tender::Item& item)
{
    // Columns 15-18 are indices 14-17.
    const QByteArray zz = r.bytes.mid(14, 4);
    const auto digits = [](QByteArrayView v) {
        if (v.isEmpty())
            return false;
        for (char c : v)
            if (c < '0' || c > '9')
                return false;
        return true;
    };
    // A normal position has no use for the number, so a non-blank field is reported.
    if (item.choice == tender::Choice::None) {
        unplaced(r, 15, 18, QStringLiteral("Zuordnungszahl einer Normalposition"));
        return;
    }
    const bool base = item.choice == tender::Choice::Base;
    // "0021" gives group 2 with serial 1, and "0020" gives the base position of group 2.
    if (digits(zz.left(3)) && digits(zz.mid(3, 1)) && zz.left(3).toInt() > 0) {
        item.alternativeGroup = zz.left(3).toInt();
        item.alternativeSerial = zz.mid(3, 1).toInt();
        if (base != (item.alternativeSerial == 0))
            finding(
                QStringLiteral("zz-serial"), Severity::Warning, r, 15, 18,
                QStringLiteral("Zuordnungszahl „%1“: die Nummer in Spalte 18 passt nicht zur Positionsart.").arg(QString::fromLatin1(zz)),
                QStringLiteral("gaeb90-zuordnungszahl"));
        // A base position always gets serial 0, once a mismatch has been reported.
        if (base)
            item.alternativeSerial = 0;
        return;
    }
    const QByteArray trimmed = zz.trimmed();
    // "  12" gives group 12, and "0005" lands here too, since its first three digits are 0.
    // Alternatives of the group are numbered 1, 2, ... in file order through nextSerial_.
    if (digits(trimmed) && trimmed.toInt() > 0) {
        item.alternativeGroup = trimmed.toInt();
        item.alternativeSerial = base ? 0 : ++nextSerial_[item.alternativeGroup];
        finding(QStringLiteral("zz-group"), Severity::Warning, r, 15, 18,
                QStringLiteral("Zuordnungszahl „%1“ (Satz 21, Spalten 15-18) ist nicht Gruppe (15-17) und Nummer (18); gelesen als "
                               "Gruppe %2.")
                    .arg(QString::fromLatin1(zz))
                    .arg(item.alternativeGroup),
                QStringLiteral("gaeb90-zuordnungszahl"));
        return;
    }
    finding(QStringLiteral("zz-missing"), Severity::Warning, r, 15, 18,
            QStringLiteral("Grund- oder Wahlposition ohne lesbare Zuordnungszahl in Spalten 15-18 („%1“).")
                .arg(QString::fromLatin1(zz).trimmed()),
            QStringLiteral("gaeb90-zuordnungszahl"));
}

void Gaeb90::record21(const Record& r)
{
    int depth = 0;
    QString itemPart;
    QString index;
    const QStringList parts = groupParts(r, &depth, &itemPart, &index);
    // explicitLast is false, so every group a position opens is reported as derived, except in
    // offers.
    openPath(parts, depth, r.line, false);
    tender::Item item;
    item.origin.fileLine = r.line;
    // With mask "1122PPPPI" and number "010200101", the parts "01", "02", "0010" and "1" give the
    // ordinal "01.02.0010.1".
    item.ordinalParts = parts.mid(0, depth);
    item.ordinalParts.append(itemPart);
    if (!index.isEmpty())
        item.ordinalParts.append(index);
    item.ordinal = item.ordinalParts.join(QLatin1Char('.'));
    if (itemPart.isEmpty())
        finding(QStringLiteral("item-number"), Severity::Error, r, 3, 11,
                QStringLiteral("Die Position hat keine Positionsnummer nach der OZ-Maske („%1“).").arg(text(r, 3, 11)),
                QStringLiteral("gaeb90-oz-fehlt"));
    kind(r, item);
    alternative(r, item);
    unplaced(r, 19, 19, QStringLiteral("Kennzeichen Einheitspreis-Aufgliederung"));
    unplaced(r, 20, 20, QStringLiteral("Zuschlagskennzeichen"));
    unplaced(r, 21, 21, QStringLiteral("Kennzeichen Wiederholung/Bezug"));
    unplaced(r, 22, 22, QStringLiteral("Kennzeichen freie Menge"));
    // Columns 24-34 with three decimals and the sign in column 23.
    item.quantity = number(r, 24, 34, 3, 23, QStringLiteral("Menge"));
    item.unit = text(r, 35, 38);
    unplaced(r, 39, 41, QStringLiteral("Nachtragskennzeichen"));
    if (!isOffer()) {
        unplaced(r, 42, 42, QStringLiteral("Textergänzung Auftraggeber"));
        unplaced(r, 43, 43, QStringLiteral("Textergänzung Bieter"));
    }
    unplaced(r, 44, 44, QStringLiteral("Textsystem"));
    unplaced(r, 45, 61, QStringLiteral("Standardleistungsnummer"));
    unplaced(r, 62, 62, QStringLiteral("Positionsstatus"));
    unplaced(r, 63, 63, QStringLiteral("Kennzeichen Beleg"));
    filler(r, 64, 74);
    tender::Level& level = levelAt(openPath_);
    // item_ points to the item just added, and the raw number is kept for the following price
    // records.
    item_ = &level.addItem(std::move(item));
    itemNumber_ = r.bytes.mid(2, 9);
    target_ = TextTarget::Item;
    ++positions_;
}

// Records 22 (estimated prices, phase 82) and 23 (prices): the unit price
// with its third decimal in column 23, the total, the bidder's quantity.
void Gaeb90::record23(const Record& r)
{
    // Prices whose number differs from the last position, or that come without any position, make
    // a position of their own.
    if (!item_ || r.bytes.mid(2, 9) != itemNumber_) {
        // An offer may carry its prices without the positions' records 21.
        closeText();
        int depth = 0;
        QString itemPart;
        QString index;
        const QStringList parts = groupParts(r, &depth, &itemPart, &index);
        openPath(parts, depth, r.line, false);
        tender::Item item;
        item.origin.fileLine = r.line;
        item.ordinalParts = parts.mid(0, depth);
        item.ordinalParts.append(itemPart);
        if (!index.isEmpty())
            item.ordinalParts.append(index);
        item.ordinal = item.ordinalParts.join(QLatin1Char('.'));
        finding(QStringLiteral("23-alone"), Severity::Warning, r, 3, 11,
                QStringLiteral("Satz %1 ohne vorangehenden Satz 21 derselben Ordnungszahl: die Position hat nur ihre Preise.").arg(r.type),
                QStringLiteral("gaeb90-preis-ohne-position"));
        item_ = &levelAt(openPath_).addItem(std::move(item));
        itemNumber_ = r.bytes.mid(2, 9);
        target_ = TextTarget::Item;
        ++positions_;
    }
    // Columns 13-22 with two decimals; the sign is in column 12.
    std::optional<Decimal> price = number(r, 13, 22, 2, 12, QStringLiteral("Einheitspreis"));
    if (price) {
        const char third = r.bytes[22];
        if (third >= '0' && third <= '9') {
            // Column 23 holds the third decimal: "12345" with '7' gives 123.45 + 0.007 = 123.457,
            // subtracted for a negative price.
            const Decimal thousandth = Decimal::fromMillionths((third - '0') * 1000);
            price = price->isNegative() ? *price - thousandth : *price + thousandth;
        } else if (third != ' ') {
            finding(QStringLiteral("third"), Severity::Error, r, 23, 23,
                    QStringLiteral("Die dritte Nachkommastelle des Einheitspreises (Spalte 23) ist keine Ziffer."),
                    QStringLiteral("gaeb90-zahl"));
        }
    } else {
        unplaced(r, 23, 23, QStringLiteral("Dritte Nachkommastelle ohne Einheitspreis"));
    }
    item_->unitPrice = price;
    item_->total = number(r, 25, 36, 2, 24, QStringLiteral("Gesamtbetrag"));
    const std::optional<Decimal> freeQuantity = number(r, 38, 48, 3, 37, QStringLiteral("Freie Menge"));
    // The bidder's quantity is taken only when record 21 gave none; otherwise it is reported.
    if (freeQuantity && !item_->quantity)
        item_->quantity = freeQuantity;
    else if (freeQuantity)
        unplaced(r, 38, 48, QStringLiteral("Freie Menge neben der Menge"));
    // Columns 49-55 hold a discount factor only in record 23; record 22 leaves them empty.
    if (r.type == QLatin1String("23")) {
        unplaced(r, 49, 55, QStringLiteral("Nachlassfaktor der Position"));
    } else {
        filler(r, 49, 55);
    }
    unplaced(r, 56, 74, QStringLiteral("Zuschlag"));
}

void Gaeb90::record25(const Record& r)
{
    // For a position the lines collect in shortLines_; for a note they join its outline at once.
    // With Skipped, nothing is kept.
    if (target_ == TextTarget::Item) {
        shortLines_.append(text(r, 3, 72));
    } else if (target_ == TextTarget::Remark) {
        const QString line = text(r, 3, 72);
        remark_->outline = remark_->outline.isEmpty() ? line : remark_->outline + QLatin1Char(' ') + line;
    } else if (target_ == TextTarget::None) {
        finding(QStringLiteral("25-orphan"), Severity::Warning, r, 3, 72,
                QStringLiteral("Satz 25 ohne Position oder Hinweis: „%1“ wird nicht übernommen.").arg(text(r, 3, 72)),
                QStringLiteral("gaeb90-satz-verwaist"));
        return;
    }
    // Columns 73-74 are checked for Skipped targets as well.
    if (!isOffer())
        unplaced(r, 73, 74, QStringLiteral("Kennzahl einer Textergänzung"));
}

void Gaeb90::record26(const Record& r)
{
    // Only trailing blanks are dropped, so the line keeps its leading blanks in the long text.
    QString line = field(r, 6, 60);
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    if (target_ == TextTarget::Item) {
        item_->longText.append(line);
    } else if (target_ == TextTarget::Remark) {
        remark_->paragraphs.append(line);
    } else if (target_ == TextTarget::None) {
        finding(QStringLiteral("26-orphan"), Severity::Warning, r, 6, 60,
                QStringLiteral("Satz 26 ohne Position oder Hinweis: „%1“ wird nicht übernommen.").arg(line.trimmed()),
                QStringLiteral("gaeb90-satz-verwaist"));
        return;
    }
    // The text is kept either way; only the mark in columns 3-5 is reported, and not in offers.
    if (!blank(r, 3, 5) && !isOffer())
        finding(QStringLiteral("26-mark"), Severity::Warning, r, 3, 5,
                QStringLiteral("Kennzeichen einer Textergänzung „%1“ (Satz 26, Spalten 3-5): der Text wird übernommen, die "
                               "Kennzeichnung nicht.")
                    .arg(text(r, 3, 5)),
                QStringLiteral("gaeb90-textergaenzung"));
    filler(r, 61, 74);
}

void Gaeb90::record31(const Record& r)
{
    int depth = 0;
    QString item;
    QString index;
    const QStringList parts = groupParts(r, &depth, &item, &index);
    // The group ends: the open path is cut above it where it is open.
    int matched = 0;
    // The closed group's parts must match the open path up to its own depth.
    while (matched < depth && matched < int(openParts_.size()) && openParts_[matched] == parts[matched])
        ++matched;
    if (depth == 0 || matched < depth) {
        finding(QStringLiteral("31-orphan"), Severity::Warning, r, 3, 11,
                QStringLiteral("Satz 31 schließt die Gruppe „%1“, die nicht offen ist.").arg(text(r, 3, 11)),
                QStringLiteral("gaeb90-satz-verwaist"));
        return;
    }
    // Cutting the path to depth - 1 closes this group and every group below it.
    openPath_.resize(size_t(depth - 1));
    while (openParts_.size() > depth - 1)
        openParts_.removeLast();
    filler(r, 12, 74);
}

void Gaeb90::record32(const Record& r)
{
    int depth = 0;
    QString item;
    QString index;
    const QStringList parts = groupParts(r, &depth, &item, &index);
    // Totals are looked up among all groups seen so far, open or closed, by the same line-feed key
    // as openPath.
    const auto found = groups_.constFind(QStringList(parts.mid(0, depth)).join(QLatin1Char('\n')));
    if (depth == 0 || found == groups_.constEnd()) {
        finding(
            QStringLiteral("32-orphan"), Severity::Warning, r, 3, 11,
            QStringLiteral("Satz 32 nennt die Gruppe „%1“, die die Datei nicht hat; die Summe wird nicht übernommen.").arg(text(r, 3, 11)),
            QStringLiteral("gaeb90-satz-verwaist"));
        return;
    }
    // Columns 13-24 with two decimals; the sign is in column 12.
    levelAt(*found).total = number(r, 13, 24, 2, 12, QStringLiteral("Summe der Gruppe"));
    unplaced(r, 25, 31, QStringLiteral("Nachlassfaktor der Gruppe"));
    unplaced(r, 32, 44, QStringLiteral("Nachlassbetrag der Gruppe"));
    unplaced(r, 45, 57, QStringLiteral("Pauschalsumme der Gruppe"));
    filler(r, 58, 74);
}

void Gaeb90::record33(const Record& r)
{
    const QString number33 = text(r, 3, 4);
    // The lot must be the one open at the root of the path; otherwise the record is only reported.
    if (!hasLots_ || number33.isEmpty() || openParts_.isEmpty() || openParts_[0] != number33) {
        recordUnplaced(r, QStringLiteral("Summe eines Loses, das nicht offen ist"));
        return;
    }
    // Columns 5-16 with two decimals and no sign column.
    levelAt({openPath_[0]}).total = number(r, 5, 16, 2, 0, QStringLiteral("Summe des Loses"));
    unplaced(r, 17, 23, QStringLiteral("Nachlassfaktor des Loses"));
    unplaced(r, 24, 27, QStringLiteral("Umsatzsteuersatz des Loses"));
    unplaced(r, 28, 39, QStringLiteral("Angebotssumme des Loses"));
    unplaced(r, 40, 52, QStringLiteral("Nachlassbetrag des Loses"));
    unplaced(r, 53, 65, QStringLiteral("Pauschalsumme des Loses"));
    unplaced(r, 66, 71, QStringLiteral("Skonto des Loses"));
    filler(r, 72, 74);
    // The lot, the open path and its parts are cleared together, since the lot's groups end with
    // it.
    lot_.clear();
    openPath_.clear();
    openParts_.clear();
}

void Gaeb90::record99(const Record& r)
{
    tender::Tender& tender = result_.tender;
    // Columns 3-14 with two decimals and no sign.
    tender.offer.net = number(r, 3, 14, 2, 0, QStringLiteral("Summe des Leistungsverzeichnisses"));
    // A factor f takes (1 - f) x 100 percent off; 0 and 1 are none.
    if (const std::optional<Decimal> factor = number(r, 15, 21, 6, 0, QStringLiteral("Nachlassfaktor"))) {
        // "0950000" in columns 15-21 with six places is 0.95, which gives (1 - 0.95) x 100 = 5
        // percent.
        if (!factor->isZero() && *factor != Decimal::fromInt(1))
            tender.offer.discountPercent = (Decimal::fromInt(1) - *factor) * Decimal::fromInt(100);
    }
    if (const std::optional<Decimal> vat = number(r, 22, 25, 2, 0, QStringLiteral("Umsatzsteuersatz")))
        tender.header.vatPercent = vat;
    tender.offer.gross = number(r, 26, 37, 2, 0, QStringLiteral("Angebotssumme"));
    // A minus marks a discount, the amount taken off.
    if (const std::optional<Decimal> amount = number(r, 39, 50, 2, 38, QStringLiteral("Nachlassbetrag"))) {
        // "-" in column 38 makes the amount negative, so the stored discount amount comes out
        // positive.
        if (!amount->isZero())
            tender.offer.discountAmount = -*amount;
    }
    unplaced(r, 51, 63, QStringLiteral("Pauschalsumme"));
    unplaced(r, 64, 69, QStringLiteral("Skonto"));
    if (const std::optional<Decimal> count = number(r, 70, 74, 0, 0, QStringLiteral("Anzahl der Positionen"))) {
        // The count has no decimals, so it is compared in millionths: 12 positions equal 12000000.
        if (count->millionths() != std::int64_t(positions_) * Decimal::kScale)
            finding(QStringLiteral("99-count"), Severity::Warning, r, 70, 74,
                    QStringLiteral("Satz 99 nennt %1 Positionen, die Datei hat %2.").arg(count->toShortString()).arg(positions_),
                    QStringLiteral("gaeb90-anzahl"));
    }
}

ReadResult Gaeb90::read()
{
    // The family and source are set first, so findings and failures apply to a typed result.
    result_.type = type_;
    result_.type.family = Family::Gaeb90;
    tender::Header& header = result_.tender.header;
    header.source = tender::SourceFormat::Gaeb90;
    splitRecords();
    bool started = false;
    bool ended = false;
    int contractLines = 0;
    const Record* firstContract = nullptr;
    for (const Record& r : records_) {
        const QString& type = r.type;
        const bool text = type == QLatin1String("25") || type == QLatin1String("26");
        const bool prices = type == QLatin1String("22") || type == QLatin1String("23");
        // Price records and record 12 keep the text open; price records close it themselves when
        // they start a new position.
        if (!text && !prices && type != QLatin1String("12"))
            closeText();
        // Only text records and record 12 keep the title open for a following record 12.
        if (!text && type != QLatin1String("12"))
            titleOpen_ = false;
        // Contract terms may stand anywhere, even before record 00 or after record 99; they are
        // handled before both checks.
        if (type.startsWith(QLatin1Char('T'))) {
            // Contract terms (T0 opens, T1 lines, T9 closes).
            if (!firstContract)
                firstContract = &r;
            if (type == QLatin1String("T1"))
                ++contractLines;
            else if (type == QLatin1String("T0") || type == QLatin1String("T9"))
                filler(r, 3, 74);
            else
                recordUnplaced(r, QStringLiteral("Vertragsbedingungen"));
            continue;
        }
        // Only the first record after 99 is reported, and reading stops there.
        if (ended) {
            finding(QStringLiteral("after99"), Severity::Warning, r, 1, 2,
                    QStringLiteral("Nach Satz 99 folgen weitere Sätze; sie werden nicht gelesen."), QStringLiteral("gaeb90-nach-99"));
            break;
        }
        // Records before 00 other than contract terms are fatal, because the mask and phase come
        // from 00.
        if (!started) {
            if (type != QLatin1String("00"))
                fail(r, 1, 2, QStringLiteral("Die Datei beginnt nicht mit Satz 00 (nach Vertragsbedingungen T0 bis T9)."));
            started = true;
            record00(r);
            continue;
        }
        // A second record 00 ends reading; records after it are not reported one by one.
        if (type == QLatin1String("00")) {
            finding(QStringLiteral("second00"), Severity::Warning, r, 1, 2,
                    QStringLiteral("Die Datei enthält ein weiteres Leistungsverzeichnis (Satz 00); es wird nicht gelesen."),
                    QStringLiteral("gaeb90-zweites-lv"));
            break;
        }
        if (type == QLatin1String("01"))
            record01(r);
        else if (type == QLatin1String("02")) {
            const QString line = this->text(r, 3, 62);
            header.project = header.project.isEmpty() ? line : header.project + QLatin1Char(' ') + line;
            filler(r, 63, 74);
        } else if (type == QLatin1String("03"))
            party(r, header.client);
        else if (type == QLatin1String("04"))
            party(r, header.bidder);
        else if (type == QLatin1String("06"))
            recordUnplaced(r, QStringLiteral("Einheitspreisanteile"));
        else if (type == QLatin1String("08"))
            record08(r);
        else if (type == QLatin1String("10"))
            record10(r);
        else if (type == QLatin1String("11"))
            record11(r);
        else if (type == QLatin1String("12"))
            record12(r);
        else if (type == QLatin1String("20"))
            record20(r);
        else if (type == QLatin1String("21"))
            record21(r);
        else if (prices)
            record23(r);
        else if (type == QLatin1String("24")) {
            recordUnplaced(r, QStringLiteral("Unterbeschreibung mit ihren Texten"));
            // The texts that follow belong to the skipped description; Skipped drops them without
            // orphan findings.
            target_ = TextTarget::Skipped;
        } else if (text)
            type == QLatin1String("25") ? record25(r) : record26(r);
        else if (type == QLatin1String("27"))
            recordUnplaced(r, QStringLiteral("Mengenaufteilung"));
        else if (type == QLatin1String("28"))
            recordUnplaced(r, QStringLiteral("Bezug auf eine Position oder Ausführungsbeschreibung"));
        else if (type == QLatin1String("30"))
            recordUnplaced(r, QStringLiteral("Zeitansatz und Einheitspreisanteile"));
        else if (type == QLatin1String("31"))
            record31(r);
        else if (type == QLatin1String("32"))
            record32(r);
        else if (type == QLatin1String("33"))
            record33(r);
        else if (type == QLatin1String("34") || type == QLatin1String("35"))
            recordUnplaced(r, QStringLiteral("Losgruppe"));
        else if (type == QLatin1String("41") || type == QLatin1String("42")) {
            recordUnplaced(r, QStringLiteral("Ausführungsbeschreibung mit ihren Texten"));
            // As with record 24, the following texts are dropped without further findings.
            target_ = TextTarget::Skipped;
        } else if (type == QLatin1String("45") || type == QLatin1String("46") || type == QLatin1String("47"))
            recordUnplaced(r, QStringLiteral("Lohngleitung"));
        else if (type == QLatin1String("79"))
            recordUnplaced(r, QStringLiteral("STLB-Bau-Angaben"));
        else if (type == QLatin1String("99")) {
            // Later records only trigger the single finding at the top of the loop.
            record99(r);
            ended = true;
        } else
            finding(QStringLiteral("unknown:") + type, Severity::Warning, r, 1, 2,
                    QStringLiteral("Satzart „%1“ gibt es in GAEB 90 nicht; der Satz wird nicht gelesen.").arg(type),
                    QStringLiteral("gaeb90-satzart"));
    }
    // The last position or note still holds its open text, so it is flushed after the loop.
    closeText();
    // Without record 00, either the file is empty or it holds contract terms only.
    if (!started) {
        if (records_.empty())
            throw platform::EConvertError(QStringLiteral("%1: Die Datei enthält keinen Satz.").arg(quotedName(fileName_)));
        throw platform::EConvertError(
            QStringLiteral("%1: Die Datei enthält keinen Satz 00 (nur Vertragsbedingungen).").arg(quotedName(fileName_)));
    }
    // All contract lines make one finding at the first contract record, with their number of
    // lines.
    if (contractLines > 0)
        finding(QStringLiteral("contract"), Severity::Warning, *firstContract, 1, 2,
                QStringLiteral("Vertragsbedingungen (Sätze T0 bis T9, %1 Text) haben im Modell keinen Platz und werden nicht übernommen.")
                    .arg(contractLines == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(contractLines)),
                QStringLiteral("gaeb90-vertragsbedingungen"));
    // records_ cannot be empty here, because started means record 00 was read.
    if (!ended) {
        Record last = records_.back();
        finding(QStringLiteral("no99"), Severity::Warning, last, 0, 0,
                QStringLiteral("Satz 99 fehlt; die Datei ist vielleicht unvollständig."), QStringLiteral("gaeb90-99-fehlt"));
    }
    // The sink is emptied into the result, each repeated kind with its count in the text.
    result_.findings = sink_.take();
    return std::move(result_);
}

} // namespace

// Each call makes its own reader, so no state carries over between files.
ReadResult readGaeb90(const QByteArray& bytes, const QString& fileName, const FileType& type)
{
    Gaeb90 reader(bytes, fileName, type);
    return reader.read();
}

} // namespace gaeb
