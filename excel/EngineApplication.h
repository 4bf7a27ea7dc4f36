#pragma once
// The embedded spreadsheet engine's application: the open workbooks, the
// active one, and the settings a caller records (alerts, visibility,
// window state). It lives as long as someone holds it; the registry holds
// the running instance until Quit.

#include "excel/LoadedWorkbook.h"
#include "excel/SpreadsheetHost.h"

#include <QString>

#include <memory>
#include <vector>

namespace excel {

class EngineWorkbook;

class EngineApplication final : public Application {
public:
    EngineApplication() = default;
    ~EngineApplication() override;
    EngineApplication(const EngineApplication&) = delete;
    EngineApplication& operator=(const EngineApplication&) = delete;

    void SetSheetsInNewWorkbook(int count) override;
    std::shared_ptr<Workbook> WorkbooksOpen(const QString& path) override;
    std::shared_ptr<Workbook> ActiveWorkbook() override;
    std::shared_ptr<Worksheet> ActiveSheet() override;
    bool DisplayAlerts() const override { return displayAlerts_; }
    void SetDisplayAlerts(bool on) override;
    bool Visible() const override { return visible_; }
    void SetVisible(bool on) override;
    int WindowState() const override { return windowState_; }
    void SetWindowState(int state) override;
    void Quit() override;

    // The open workbooks, the active one last.
    const std::vector<std::shared_ptr<EngineWorkbook>>& workbooks() const { return workbooks_; }
    std::shared_ptr<EngineWorkbook> activeWorkbookOrNull() const;

    // Adds a workbook that has no file yet ("Mappe1", "Mappe2", ...) with
    // the given sheets, and makes it the active one.
    std::shared_ptr<EngineWorkbook> addNewWorkbook(std::vector<LoadedSheet> sheets);
    // Makes an open workbook the active one.
    void activate(const EngineWorkbook* workbook);
    // Takes a closed workbook out; the one active before it becomes active again.
    void remove(const EngineWorkbook* workbook);
    // True when an open workbook was read from the file at `path`.
    bool isOpenSource(const QString& path) const;
    // Tells the sheet view that what it shows may have changed.
    void notifyView();

private:
    void requireRunning() const;

    std::vector<std::shared_ptr<EngineWorkbook>> workbooks_;
    int newWorkbookCount_ = 0;
    bool displayAlerts_ = true;
    bool visible_ = false;
    int windowState_ = xlNormal;
    bool quit_ = false;
};

} // namespace excel
