#pragma once
// A workbook of the embedded engine: its sheets, the active one, and where
// it came from. A workbook read from a file is never written back; SaveAs
// writes CSV to another file.

#include "excel/LoadedWorkbook.h"
#include "excel/SpreadsheetHost.h"

#include <QString>

#include <memory>
#include <vector>

namespace excel {

class EngineApplication;
class EngineWorksheet;

class EngineWorkbook final : public Workbook, public std::enable_shared_from_this<EngineWorkbook> {
public:
    // `sourcePath` is the file the workbook was read from, empty for a new one.
    static std::shared_ptr<EngineWorkbook> create(EngineApplication* app, QString fullName, QString sourcePath,
                                                  std::vector<LoadedSheet> sheets, int activeSheet);

    QString FullName() const override;
    std::shared_ptr<Worksheet> ActiveSheet() override;
    std::shared_ptr<Worksheet> Sheets(const QString& name) override;
    void SaveAs(const QString& filename, int fileFormat, bool createBackup, bool local) override;
    void Close(bool saveChanges) override;
    QString ActiveSheetNote() const override { return activeSheetNote_; }
    void setActiveSheetNote(const QString& note) { activeSheetNote_ = note; }
    // The name the user knows the workbook by, when it was made from a file
    // of another kind (a GAEB file); empty: the name of its own file.
    const QString& shownName() const { return shownName_; }
    void setShownName(const QString& name) { shownName_ = name; }

    bool isOpen() const { return app_ != nullptr; }
    // The application; fails when the workbook has been closed.
    EngineApplication& application() const;
    const QString& sourcePath() const { return sourcePath_; }
    std::shared_ptr<EngineWorksheet> activeWorksheet() const { return sheets_[std::size_t(active_)]; }
    void activateSheet(const EngineWorksheet* sheet);
    void markModified() { modified_ = true; }
    // The workbook leaves its application (Close, Quit).
    void detach() { app_ = nullptr; }

private:
    EngineWorkbook(EngineApplication* app, QString fullName, QString sourcePath);
    void requireOpen() const;
    void writeCsv(const QString& path, bool local) const;

    EngineApplication* app_;
    QString fullName_;
    QString sourcePath_;
    std::vector<std::shared_ptr<EngineWorksheet>> sheets_;
    int active_ = 0;
    bool modified_ = false;
    // Where SaveAs last wrote CSV, for Close(true).
    QString csvPath_;
    bool csvLocal_ = true;
    QString activeSheetNote_;
    QString shownName_;
};

} // namespace excel
