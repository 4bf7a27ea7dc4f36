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
            throw LoadFailure(LoadFailure::Reason::NotWorkbook);
        return suffix == u"ods" ? readOds(path) : readXlsx(path);
    }
    if (isOfficeFormat(suffix)) {
        if (hasCompoundFileSignature(head))
            return readCompoundFile(path);
        if (suffix != u"xls")
            return readThroughOffice(path, OfficeSource::Other);
    }
    throw LoadFailure(LoadFailure::Reason::NotWorkbook);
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
