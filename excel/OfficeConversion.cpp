/*
 * Reads workbooks of other formats by having LibreOffice convert a private copy to .xlsx, then
 * reading that copy with readXlsx. readThroughOffice locates the program and creates a
 * ConversionFolder with input, output and profile subfolders. It copies the workbook in under a
 * fixed base name, runs the conversion and checks its outcome with requireConverted. Failures
 * raise an ESpreadsheetError whose text starts with fileAndKind, except a failed copy, which
 * raises LoadFailure. The folder is removed when readThroughOffice returns or throws, and through
 * the cleanup guard when the program is interrupted.
 */
#include "excel/OfficeConversion.h"

#include "excel/CompoundFile.h"
#include "excel/LoadFailure.h"
#include "excel/OfficeProgram.h"
#include "excel/XlsxReader.h"

#include "platform/Errors.h"
#include "platform/ExitCleanup.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace excel {
namespace {

constexpr qsizetype kMaxReportedOutput = 600;

bool isOldExcelSuffix(const QString& suffix)
{
    return suffix == u"xls" || suffix == u"xlt" || suffix == u"xlw";
}

// "Die Datei "x" ist ...": what the file is, for every message.
QString fileAndKind(const QString& path, OfficeSource source)
{
    const QString name = QFileInfo(path).fileName();
    if (source == OfficeSource::OldExcel)
        return QStringLiteral("Die Datei \"%1\" ist eine Arbeitsmappe im alten Excel-Format .xls").arg(name);
    return QStringLiteral("Die Datei \"%1\" ist eine Tabelle im Format .%2").arg(name, QFileInfo(path).suffix().toLower());
}

[[noreturn]] void fail(const QString& text)
{
    throw platform::ESpreadsheetError(text);
}

// What LibreOffice said, without its warnings about optional parts
// (Java) unless there is nothing else.
QString reported(const QString& output)
{
    // Example: the lines "Warning: no Java" and "Error: cannot load" leave only the second; when
    // every line is a warning, all are kept.
    QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList errors = lines;
    errors.removeIf([](const QString& line) { return line.trimmed().startsWith(QStringLiteral("Warning:")); });
    QString text = (errors.isEmpty() ? lines : errors).join(QLatin1Char(' ')).simplified();
    // Longer output keeps its last 600 characters, behind an ellipsis.
    if (text.size() > kMaxReportedOutput)
        text = QStringLiteral("…") + text.right(kMaxReportedOutput);
    return text;
}

// The copy's name: the original suffix where LibreOffice may take it as a
// hint of the format, and nothing of the user's file name otherwise.
QString copyName(const QString& path, OfficeSource source)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (source == OfficeSource::OldExcel)
        return QStringLiteral("Arbeitsmappe.") + (isOldExcelSuffix(suffix) ? suffix : QStringLiteral("xls"));
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,10}$"));
    // A suffix of one to ten lowercase letters or digits is kept, e.g. "Bericht.WK1" gives
    // "Arbeitsmappe.wk1"; any other suffix is dropped. The fixed base name is why
    // readThroughOffice expects the result as "Arbeitsmappe.xlsx".
    return plain.match(suffix).hasMatch() ? QStringLiteral("Arbeitsmappe.") + suffix : QStringLiteral("Arbeitsmappe");
}

// LibreOffice's import filter for an old Excel workbook: Excel 5 and 95
// kept it in a stream "Book", the later versions in "Workbook".
QString oldExcelFilter(const QString& path)
{
    QFile file(path);
    std::optional<QStringList> entries;
    if (file.open(QIODevice::ReadOnly))
        entries = compoundFileEntries(file);
    // A file that cannot be opened or read as a compound file, or that holds both streams, gets
    // the Excel 97 filter; names are compared case-insensitively.
    const bool excel95 = entries && entries->contains(QStringLiteral("Book"), Qt::CaseInsensitive) &&
                         !entries->contains(QStringLiteral("Workbook"), Qt::CaseInsensitive);
    return excel95 ? QStringLiteral("MS Excel 95") : QStringLiteral("MS Excel 97");
}

// A fresh private folder for one conversion, removed with the guard.
class ConversionFolder {
public:
    ConversionFolder(const QString& path, OfficeSource source)
    {
        QString error;
        const QString temp = platform::systemTempFolder();
        // The per-user private folder is made inside the system temporary folder, and the
        // conversion folder inside that; a failing step leaves path_ empty.
        const QString user = temp.isEmpty() ? QString() : platform::userPrivateFolder(temp, QStringLiteral("varnelo-"), &error);
        if (!user.isEmpty())
            path_ = platform::createPrivateFolder(user, QStringLiteral("office-"), &error);
        if (path_.isEmpty())
            fail(fileAndKind(path, source) + QStringLiteral(". Für ihre Umwandlung kann kein temporärer Ordner angelegt werden: %1")
                                                 .arg(error.isEmpty() ? QStringLiteral("Es gibt keinen temporären Ordner.") : error));
        // Set only once path_ exists, because fail throws before this line.
        onSignal_ = platform::CleanupGuard::folder(path_);
    }
    // Removes the copy, the converted file and the profile once the conversion has been read or
    // has failed.
    ~ConversionFolder() { QDir(path_).removeRecursively(); }
    ConversionFolder(const ConversionFolder&) = delete;
    ConversionFolder& operator=(const ConversionFolder&) = delete;

    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }

private:
    QString path_;
    // The copy of the workbook and everything LibreOffice made go when
    // the program is interrupted.
    platform::CleanupGuard onSignal_;
};

QString makeFolder(const ConversionFolder& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    QDir().mkdir(path);
    return path;
}

void requireConverted(const QString& path, OfficeSource source, const OfficeRun& run, const QString& converted)
{
    const QString lead = fileAndKind(path, source);
    switch (run.outcome) {
    // fail never returns, so neither case falls through to Finished.
    case OfficeRun::Outcome::FailedToStart:
        fail(lead + QStringLiteral(". LibreOffice kann für ihre Umwandlung nicht gestartet werden: %1").arg(reported(run.output)));
    case OfficeRun::Outcome::TimedOut:
        // The limit is shown in whole seconds, at least 1: 90000 ms shows 90, 500 ms shows 1.
        fail(lead + QStringLiteral(". LibreOffice hat sie nicht innerhalb von %1 Sekunden in das Format .xlsx umgewandelt; "
                                   "die Umwandlung wurde abgebrochen.")
                        .arg(qMax<qint64>(1, officeTimeLimit().count() / 1000)));
    case OfficeRun::Outcome::Finished:
        break;
    }
    // A run counts as converted only with exit code 0 and the expected .xlsx in the output folder;
    // either one alone is not enough.
    if (run.exitCode == 0 && QFileInfo(converted).isFile())
        return;
    const QString said = reported(run.output);
    fail(lead + QStringLiteral(", die LibreOffice nicht umwandeln konnte. LibreOffice meldet: %1")
                    .arg(said.isEmpty() ? QStringLiteral("nichts (Rückgabewert %1)").arg(run.exitCode) : said));
}

} // namespace

const QStringList& officeSuffixes()
{
    // Built once on first call; the entries are lowercase and isOfficeFormat compares them
    // case-sensitively, so "XLS" does not match.
    static const QStringList suffixes = {
        QStringLiteral("xls"), QStringLiteral("xlt"),     QStringLiteral("xlw"), QStringLiteral("xlsb"), QStringLiteral("et"),
        QStringLiteral("ett"), QStringLiteral("numbers"), QStringLiteral("sxc"), QStringLiteral("stc"),  QStringLiteral("wk1"),
        QStringLiteral("wks"), QStringLiteral("wk3"),     QStringLiteral("wk4"), QStringLiteral("123"),  QStringLiteral("wb2"),
        QStringLiteral("wq1"), QStringLiteral("wq2"),     QStringLiteral("qpw"), QStringLiteral("dbf"),  QStringLiteral("slk"),
        QStringLiteral("dif"), QStringLiteral("uos"),
    };
    return suffixes;
}

bool isOfficeFormat(const QString& suffix)
{
    return officeSuffixes().contains(suffix);
}

LoadedWorkbook readThroughOffice(const QString& path, OfficeSource source)
{
    const QString program = findOfficeProgram();
    if (program.isEmpty())
        fail(fileAndKind(path, source) +
             QStringLiteral(". Um sie zu lesen, wird LibreOffice benötigt. Bitte installieren Sie das Paket \"%1\" "
                            "(sudo apt install %1) oder speichern Sie die Tabelle im Format .xlsx und öffnen Sie sie dann erneut.")
                 .arg(QString::fromLatin1(kOfficePackage)));

    // The folder lives until the function returns, so readXlsx below reads the converted file
    // before it is removed.
    const ConversionFolder folder(path, source);
    const QString input = makeFolder(folder, QStringLiteral("ein"));
    const QString output = makeFolder(folder, QStringLiteral("aus"));
    const QString copy = QDir(input).filePath(copyName(path, source));
    QFile original(path);
    // QFile::copy does not overwrite an existing file; the input folder is fresh, so a failure
    // here comes from reading the original or writing the copy.
    if (!original.copy(copy))
        throw LoadFailure(LoadFailure::Reason::Unreadable, original.errorString());

    // An old Excel workbook is read as one or not at all: LibreOffice would
    // take a damaged one for text and make a sheet of its bytes.
    const QString filter = source == OfficeSource::OldExcel ? oldExcelFilter(path) : QString();
    // The profile folder lies inside the conversion folder, so it is removed with the rest.
    const OfficeRun run = runOfficeConversion(program, copy, output, folder.filePath(QStringLiteral("profil")), filter);
    const QString converted = QDir(output).filePath(QStringLiteral("Arbeitsmappe.xlsx"));
    requireConverted(path, source, run, converted);
    return readXlsx(converted);
}

} // namespace excel
