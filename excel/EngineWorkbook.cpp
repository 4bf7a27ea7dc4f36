/*
 * Implements one engine workbook: its sheets, which one is active, and saving as CSV. create
 * builds the shared workbook first so each sheet can keep a reference to it. Public operations
 * require that the workbook is still attached to its application. SaveAs writes the active sheet
 * and remembers the target and style, and Close reuses them when saving changes before detaching.
 */
#include "excel/EngineWorkbook.h"

#include "excel/CsvExport.h"
#include "excel/EngineApplication.h"
#include "excel/EngineWorksheet.h"
#include "excel/SheetCellText.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"
#include "platform/Regional.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

namespace excel {

EngineWorkbook::EngineWorkbook(EngineApplication* app, QString fullName, QString sourcePath)
    : app_(app), fullName_(std::move(fullName)), sourcePath_(std::move(sourcePath))
{
}

std::shared_ptr<EngineWorkbook> EngineWorkbook::create(EngineApplication* app, QString fullName, QString sourcePath,
                                                       std::vector<LoadedSheet> sheets, int activeSheet)
{
    // The shared pointer must exist before the sheets are made, since each sheet receives it.
    std::shared_ptr<EngineWorkbook> wb(new EngineWorkbook(app, std::move(fullName), std::move(sourcePath)));
    for (LoadedSheet& sheet : sheets)
        wb->sheets_.push_back(std::make_shared<EngineWorksheet>(wb, std::move(sheet.name), std::move(sheet.cells)));
    // An empty load gets one empty "Tabelle1", so a workbook never lacks sheets. An active index
    // outside the sheets falls back to 0.
    if (wb->sheets_.empty())
        wb->sheets_.push_back(std::make_shared<EngineWorksheet>(wb, QStringLiteral("Tabelle1"), SheetCells()));
    wb->active_ = activeSheet >= 0 && activeSheet < int(wb->sheets_.size()) ? activeSheet : 0;
    return wb;
}

void EngineWorkbook::requireOpen() const
{
    if (!app_)
        throw platform::ESpreadsheetError(
            QStringLiteral("Die Arbeitsmappe \"%1\" ist nicht mehr geöffnet.").arg(QFileInfo(fullName_).fileName()));
}

EngineApplication& EngineWorkbook::application() const
{
    requireOpen();
    return *app_;
}

QString EngineWorkbook::FullName() const
{
    requireOpen();
    return fullName_;
}

std::shared_ptr<Worksheet> EngineWorkbook::ActiveSheet()
{
    requireOpen();
    return activeWorksheet();
}

std::shared_ptr<Worksheet> EngineWorkbook::Sheets(const QString& name)
{
    requireOpen();
    for (const auto& sheet : sheets_)
        if (sheet->name().compare(name, Qt::CaseInsensitive) == 0) // sheet names ignore letter case
            return sheet;
    throw platform::ESpreadsheetError(
        QStringLiteral("Die Arbeitsmappe \"%1\" hat kein Tabellenblatt \"%2\".").arg(QFileInfo(fullName_).fileName(), name));
}

void EngineWorkbook::activateSheet(const EngineWorksheet* sheet)
{
    requireOpen();
    // A sheet of another workbook leaves the active index unchanged, but the view is still
    // notified.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == sheet)
            active_ = int(i);
    app_->notifyView();
}

void EngineWorkbook::writeCsv(const QString& path, bool local) const
{
    // local picks the regional text style and list separator; otherwise the invariant style and a
    // comma are used. Only the active sheet is written.
    const TextStyle style = local ? TextStyle::regional() : TextStyle::invariant();
    const QChar separator = local ? platform::regional().listSeparator : QChar(u',');
    try {
        // As replaceFileContent, but line by line: the sheet is not held a
        // second time as the file's text.
        const platform::PathKind kind = platform::pathKind(path);
        if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other)
            throw platform::EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(path, platform::outputRefusal(path)));
        platform::SafeFile file;
        file.begin(path);
        excel::writeCsv(activeWorksheet()->cells(), separator, style, [&file](QByteArrayView line) { file.append(line); });
        file.commit();
    } catch (const platform::EInOutError& e) {
        throw platform::ESpreadsheetError(
            QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2").arg(QDir::toNativeSeparators(path), e.text()));
    }
}

void EngineWorkbook::SaveAs(const QString& filename, int fileFormat, bool /*createBackup*/, bool local)
{
    requireOpen();
    if (filename.trimmed().isEmpty())
        throw platform::ESpreadsheetError(QStringLiteral("Zum Speichern wurde kein Dateiname angegeben."));
    if (fileFormat != xlCSV)
        throw platform::ESpreadsheetError(
            QStringLiteral("Das Dateiformat %1 wird nicht unterstützt; gespeichert werden kann nur als CSV (Format %2).")
                .arg(fileFormat)
                .arg(xlCSV));
    // The absolute path is compared, so a relative name pointing at an open workbook's source,
    // this workbook's own included, is refused as well.
    const QString target = QFileInfo(filename).absoluteFilePath();
    // The user's workbooks are only read: a file that an open workbook
    // came from is never overwritten.
    if (app_->isOpenSource(target))
        throw platform::ESpreadsheetError(QStringLiteral("Die Datei \"%1\" ist als Arbeitsmappe geöffnet und wird nicht überschrieben.")
                                              .arg(QDir::toNativeSeparators(target)));
    writeCsv(target, local);
    // These fields change only after the write has succeeded; a failed save leaves the name, path
    // and modified flag as they were.
    fullName_ = target;
    csvPath_ = target;
    csvLocal_ = local;
    modified_ = false;
}

void EngineWorkbook::Close(bool saveChanges)
{
    requireOpen();
    // Without saveChanges or without changes nothing is written. With changes but no earlier
    // SaveAs, Close throws and the workbook stays open.
    if (saveChanges && modified_) {
        if (csvPath_.isEmpty())
            throw platform::ESpreadsheetError(
                QStringLiteral("Die Änderungen an der Arbeitsmappe \"%1\" können nicht gespeichert werden: "
                               "Arbeitsmappen werden nur gelesen, gespeichert werden kann nur mit SaveAs als CSV.")
                    .arg(QFileInfo(fullName_).fileName()));
        // The file goes to the last SaveAs target, with the same choice of separator and style.
        writeCsv(csvPath_, csvLocal_);
    }
    // The application pointer is kept before detach, since after detaching the workbook no longer
    // reaches it. Removal comes last because dropping the application's reference may end this
    // workbook's life.
    EngineApplication* app = app_;
    detach();
    app->remove(this);
}

} // namespace excel
