#include "excel/WorkbookLoader.h"

#include "excel/CompoundFile.h"
#include "excel/CsvImport.h"
#include "excel/LoadFailure.h"
#include "excel/OdsReader.h"
#include "excel/OfficeConversion.h"
#include "excel/XlsxReader.h"

#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace excel {
namespace {

// Compound files are .xls workbooks or Office files encrypted with a
// password, whatever their name says; their directory tells which. The
// workbooks are read through LibreOffice.
LoadedWorkbook readCompoundFile(const QString& path)
{
    switch (classifyCompoundFile(path)) {
    case CompoundFileKind::Encrypted:
        throw LoadFailure(LoadFailure::Reason::Encrypted);
    case CompoundFileKind::OldWorkbook:
        return readThroughOffice(path, OfficeSource::OldExcel);
    case CompoundFileKind::Other:
        break;
    }
    throw LoadFailure(LoadFailure::Reason::NotWorkbook);
}

// What a file that is no workbook of the formats read here holds, when its
// first bytes tell: a web page or a text table, as some programs save
// them under the name .xls, or an XML spreadsheet of Excel 2003. Empty when
// they do not tell.
QString whatTheFileIs(const QString& path)
{
    const QString saveHint = QStringLiteral("Bitte öffnen Sie sie in Excel oder LibreOffice und speichern Sie sie im Format .xlsx.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray head = file.read(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    const QByteArray lower = head.trimmed().toLower();
    if (lower.startsWith("<!doctype html") || lower.startsWith("<html") || lower.contains("<table"))
        return QStringLiteral("eine HTML-Seite (eine Webseite mit Tabelle). %1").arg(saveHint);
    if (lower.startsWith("<?xml") && lower.contains("urn:schemas-microsoft-com:office:spreadsheet"))
        return QStringLiteral("eine XML-Tabelle im Format \"XML-Kalkulationstabelle 2003\". %1").arg(saveHint);
    if (head.isEmpty() || head.contains('\0'))
        return QString();
    // Text: no control characters but line ends and tabs; a table when its
    // first line holds a list separator.
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return QString();
    }
    const QByteArray firstLine = head.left(head.indexOf('\n'));
    if (firstLine.contains(';') || firstLine.contains(',') || firstLine.contains('\t'))
        return QStringLiteral("eine Textdatei mit durch Trennzeichen getrennten Werten (CSV). Bitte geben Sie ihr die Endung .csv "
                              "oder speichern Sie sie im Format .xlsx.");
    return QString(); // plain text: said as for any other file of the wrong kind
}

// A file of another kind, named for what it is where that can be told.
LoadFailure notWorkbook(const QString& path)
{
    return LoadFailure(LoadFailure::Reason::NotWorkbook, whatTheFileIs(path));
}

LoadedWorkbook loadByKind(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw LoadFailure(LoadFailure::Reason::NotFound);
    if (info.isDir())
        throw LoadFailure(LoadFailure::Reason::NotWorkbook);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadFailure(LoadFailure::Reason::Unreadable, file.errorString());
    const QByteArray head = file.read(8);
    file.close();

    const QString suffix = info.suffix().toLower();
    if (suffix == u"csv")
        return readCsv(path, platform::regional().listSeparator);
    if (suffix == u"xlsx" || suffix == u"xlsm" || suffix == u"ods") {
        // Packages of ours; an old or encrypted workbook under such a name
        // is a compound file.
        if (hasCompoundFileSignature(head))
            return readCompoundFile(path);
        if (!head.startsWith("PK"))
            throw notWorkbook(path);
        return suffix == u"ods" ? readOds(path) : readXlsx(path);
    }
    if (isOfficeFormat(suffix)) {
        if (hasCompoundFileSignature(head))
            return readCompoundFile(path);
        if (suffix != u"xls")
            return readThroughOffice(path, OfficeSource::Other);
    }
    throw notWorkbook(path);
}

} // namespace

LoadedWorkbook loadWorkbook(const QString& path)
{
    if (path.trimmed().isEmpty())
        throw platform::ESpreadsheetError(QStringLiteral("Es wurde keine Arbeitsmappe angegeben."));
    try {
        return loadByKind(path);
    } catch (const LoadFailure& failure) {
        throw platform::ESpreadsheetError(failure.message(path));
    } catch (const std::bad_alloc&) {
        throw platform::ESpreadsheetError(
            LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Der Arbeitsspeicher reicht nicht aus.")).message(path));
    }
}

} // namespace excel
