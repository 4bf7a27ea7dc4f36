/*
 * Turns a GAEB file into a workbook that the conversion can read. The tender is read, its workbook
 * is written into a private temporary folder, and the step-3 entries are taken from the tender's
 * header and fitted to the limits of d83::TenderEntries, with a German note for each value that
 * was cut, replaced or missing. summarised folds repeated reader findings into one with a count.
 * ImportedGaebFile ties these steps together in its constructor and keeps the folder for its own
 * lifetime. A CleanupGuard also removes the folder on a signal. writeWorkbookFile builds the
 * workbook in a private folder first and then copies its bytes to the target through SafeFile.
 */
#include "workbook/GaebImport.h"

#include "platform/Errors.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"
#include "platform/TextChars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace workbook {
namespace {

// Enough of a file to tell its family, version and phase.
constexpr qint64 kHeadBytes = 4096;

// The name of the workbook in the private folder.
const char kWorkbookName[] = "lv.xlsx";

// Line breaks and other control characters as blanks: an entry is one line.
QString oneLine(QString text)
{
    // Only C0 controls and DEL become blanks here; the Unicode line and paragraph separators pass
    // through unchanged.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            c = QLatin1Char(' ');
    }
    // The text is trimmed before composing, so leading and trailing blanks, including the ones
    // just made from control characters, are gone.
    return platform::composed(text.trimmed());
}

// The limit counts characters with platform::charCount, not QString::size. The cut text is trimmed
// again, so a value that breaks at a blank ends up shorter than the limit. For example, with a
// limit of 40, a 45-character title whose 40th character is a blank keeps 39 characters and gives
// one note.
QString fitted(const QString& value, int limit, const QString& name, QStringList& notes)
{
    const QString line = oneLine(value);
    if (platform::charCount(line) <= limit)
        return line;
    // The %2 placeholder appears twice, so a single arg fills both places with the limit.
    notes << QStringLiteral("%1 der Datei ist länger als %2 Zeichen; übernommen sind die ersten %2.").arg(name).arg(limit);
    return platform::leftChars(line, limit).trimmed();
}

QString privateFolder()
{
    QString error;
    const QString parent = platform::systemTempFolder();
    // An empty parent means there is no usable temporary folder, so createPrivateFolder is not
    // tried and `error` stays empty.
    const QString folder = parent.isEmpty() ? QString() : platform::createPrivateFolder(parent, QStringLiteral("varnelo-gaeb-"), &error);
    // When there is no error text, the message falls back to naming the missing temporary folder.
    if (folder.isEmpty())
        throw platform::EInOutError(QStringLiteral("Für die Arbeitsmappe aus der GAEB-Datei kann kein privater Ordner angelegt werden: %1")
                                        .arg(error.isEmpty() ? QStringLiteral("kein nutzbarer temporärer Ordner") : error));
    return folder;
}

// A private folder that goes with its owner.
struct FolderRemoval {
    QString folder;
    ~FolderRemoval()
    {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
};

} // namespace

tender::Findings summarised(const tender::Findings& findings)
{
    tender::Findings result;
    std::vector<int> counts;
    QHash<QString, size_t> seen;
    for (const tender::Finding& finding : findings) {
        const QString key = finding.rule + QLatin1Char('\n') + finding.text;
        const auto at = seen.constFind(key);
        if (at != seen.constEnd()) {
            ++counts[*at];
            continue;
        }
        seen.insert(key, result.size());
        result.push_back(finding);
        counts.push_back(1);
    }
    // The count suffix is added only after all keys are compared, so the keys still hold the
    // original texts.
    for (size_t i = 0; i < result.size(); ++i) {
        if (counts[i] > 1)
            result[i].text += QStringLiteral(" (%1-mal)").arg(counts[i]);
    }
    return result;
}

bool isGaebFile(const QString& path)
{
    // The CSV check comes before any read, so a CSV file is never sniffed, whatever its first line
    // holds.
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return false;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Only the first kHeadBytes are read. detect also gets the file name, not the full path.
    const gaeb::FileType type = gaeb::detect(file.read(kHeadBytes), QFileInfo(path).fileName());
    return type.family != gaeb::Family::Unknown;
}

// Starts from default-constructed entries, so every value that is not taken keeps its default, and
// the notes quote that default.
GaebEntries entriesOf(const tender::Header& header, int firstPositionRow)
{
    using Entries = d83::TenderEntries;
    GaebEntries result;
    Entries& e = result.entries;
    QStringList& notes = result.notes;
    e.lv_info = fitted(header.lvInfo, Entries::kLvInfoLength, QStringLiteral("Die LV-Bezeichnung"), notes);
    e.project_name = fitted(header.project, Entries::kProjectLength, QStringLiteral("Die Projektbezeichnung"), notes);
    e.client_name = fitted(header.client.name, Entries::kClientLength, QStringLiteral("Der Name des Auftraggebers"), notes);
    // The ISO code where the file gives one ("EUR"), as the request
    // writers know it; else the name, where it fits.
    const QString code = oneLine(header.currencyCode);
    const QString name = oneLine(header.currencyName);
    // The code is preferred. When the code is too long but the name fits, the name is taken
    // without a note. When both are empty, the default stays and no note is written.
    if (!code.isEmpty() && platform::charCount(code) <= Entries::kCurrencyLength)
        e.currency = code;
    else if (!name.isEmpty() && platform::charCount(name) <= Entries::kCurrencyLength)
        e.currency = name;
    else if (!code.isEmpty() || !name.isEmpty())
        notes << QStringLiteral("Die Währung der Datei („%1“) hat mehr als %2 Zeichen; eingesetzt ist %3.")
                     .arg(code.isEmpty() ? name : code)
                     .arg(Entries::kCurrencyLength)
                     .arg(e.currency);
    if (header.vatPercent) {
        // A rate with a fractional part fails fitsPlaces(0), so 19.5 keeps the default. The
        // integer division only matters for a whole rate, whose value it gives exactly.
        const tender::Decimal vat = *header.vatPercent;
        const bool whole = vat.fitsPlaces(0);
        const std::int64_t percent = vat.millionths() / tender::Decimal::kScale;
        if (whole && percent >= Entries::kVatMin && percent <= Entries::kVatMax)
            e.vat_percent = int(percent);
        else
            notes << QStringLiteral("Der Mehrwertsteuersatz der Datei (%1 %) ist keine ganze Zahl von %2 bis %3; eingesetzt ist %4.")
                         .arg(vat.toShortString(QLatin1Char(',')))
                         .arg(Entries::kVatMin)
                         .arg(Entries::kVatMax)
                         .arg(e.vat_percent);
    } else {
        notes << QStringLiteral("Die Datei nennt keinen Mehrwertsteuersatz; eingesetzt ist %1.").arg(e.vat_percent);
    }
    // 0 (no position) and any other value below the minimum fall through to the last branch, which
    // notes that there is no position.
    if (firstPositionRow >= Entries::kFirstRowMin && firstPositionRow <= Entries::kFirstRowMax)
        e.oz_start_row = firstPositionRow;
    else if (firstPositionRow > Entries::kFirstRowMax)
        notes << QStringLiteral("Die erste Position steht in Zeile %1 der Arbeitsmappe; die Umsetzung nimmt die erste Position "
                                "höchstens in Zeile %2 an. Eingesetzt ist Zeile %3.")
                     .arg(firstPositionRow)
                     .arg(Entries::kFirstRowMax)
                     .arg(e.oz_start_row);
    else
        notes << QStringLiteral("Die Datei enthält keine Position.");
    return result;
}

void applyEntries(tender::Header& header, const d83::TenderEntries& entries)
{
    header.lvInfo = entries.lv_info;
    header.project = entries.project_name;
    header.client.name = entries.client_name;
    // A currency the header already holds as its code or name leaves both fields as they were. Any
    // other value replaces them, and the code is cleared so that it cannot disagree with the name.
    if (entries.currency != header.currencyCode && entries.currency != header.currencyName) {
        header.currencyCode.clear();
        header.currencyName = entries.currency;
    }
    // The header always ends with a whole-number rate, even when the file gave a fraction.
    header.vatPercent = tender::Decimal::fromInt(entries.vat_percent);
}

// The reader's findings are summarised before the workbook findings are appended, so only the
// reader's part is merged per kind here.
ImportedGaebFile::ImportedGaebFile(const QString& gaebPath) : gaebPath_(gaebPath)
{
    gaeb::ReadResult read = gaeb::readFile(gaebPath);
    type_ = read.type;
    tender_ = std::move(read.tender);
    findings_ = summarised(read.findings);
    // Because the folder is made after reading, a file that cannot be read leaves no folder
    // behind.
    folder_ = privateFolder();
    onSignal_ = platform::CleanupGuard::folder(folder_);
    // A throwing constructor runs no destructor, so until the end of this body this holder removes
    // the folder when writing the workbook or fitting the entries throws.
    FolderRemoval removal{folder_};
    // Named after the GAEB file, so that a message about the workbook still
    // names the file the user gave.
    workbookPath_ = QDir(folder_).filePath(QFileInfo(gaebPath).fileName() + QStringLiteral(".xlsx"));
    WrittenWorkbook written = writeTenderWorkbook(tender_, workbookPath_, QFileInfo(gaebPath).fileName());
    firstPositionRow_ = written.firstPositionRow;
    for (tender::Finding& finding : written.findings)
        findings_.push_back(std::move(finding));
    entries_ = entriesOf(tender_.header, firstPositionRow_);
    // From here on, removing the folder is left to the destructor.
    removal.folder.clear(); // kept until this object goes
}

ImportedGaebFile::~ImportedGaebFile()
{
    QDir(folder_).removeRecursively();
}

WrittenWorkbook writeWorkbookFile(const tender::Tender& tender, const QString& target, const QString& sourceName)
{
    // The folder and the signal guard both end with this function, on return or on a throw, after
    // the bytes have reached the target.
    FolderRemoval folder{privateFolder()};
    const platform::CleanupGuard onSignal = platform::CleanupGuard::folder(folder.folder);
    const QString path = QDir(folder.folder).filePath(QString::fromLatin1(kWorkbookName));
    WrittenWorkbook written = writeTenderWorkbook(tender, path, sourceName);
    QFile file(path);
    // The workbook is read back from the private folder, and its bytes are handed to SafeFile in a
    // single append.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(
            QStringLiteral("Die Arbeitsmappe %1 kann nicht geschrieben werden: die Arbeitsmappe im privaten Ordner lässt sich nicht "
                           "lesen.")
                .arg(target));
    platform::SafeFile out;
    out.begin(target);
    out.append(file.readAll());
    // commit is what replaces `target`. A throw before it leaves the target as it was, as the
    // header promises.
    out.commit();
    return written;
}

} // namespace workbook
