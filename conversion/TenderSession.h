#pragma once
// The tender on its way through the program: the one place that opens the
// workbook on the spreadsheet host, reads the first position's cell, opens
// the request file and finishes a run. The wizard's steps, varnelo-convert
// and the tests all go through it, so that they cannot drift apart.

#include "conversion/OutputFormat.h"
#include "d83/Layout.h"
#include "d83/RunState.h"
#include "excel/Session.h"
#include "platform/Clock.h"
#include "sheet/ColumnMapping.h"

#include <QString>
#include <QTime>

#include <exception>
#include <functional>
#include <optional>

namespace conversion {

class TenderSession {
public:
    TenderSession(excel::Session& spreadsheet, d83::RunState& state);

    excel::Session& spreadsheet() { return spreadsheet_; }
    d83::RunState& state() { return state_; }

    // Today's date for the run; the system's unless a test set another clock.
    const platform::Clock& clock() const { return *clock_; }
    // Not owned; nullptr restores the system's clock.
    void setClock(const platform::Clock* clock);

    // Takes the running spreadsheet or starts one. When neither works,
    // `startFailed` hears why and the session stays without one (opening a
    // workbook then fails with its own message).
    void connectSpreadsheet(const std::function<void(const std::exception&)>& startFailed);

    struct OpenSteps {
        // Runs between the spreadsheet's calls, so a window stays alive.
        std::function<void()> serviceEvents;
        // Show the sheet maximised next to the wizard; `sheetShown` runs
        // once it is visible.
        bool showSheet = false;
        std::function<void()> sheetShown;
    };
    // Opens the workbook read-only and holds its active sheet, its name and
    // its used rows; the first position's default cell is selected. Throws
    // platform::Error (or another std::exception) when that fails.
    void openWorkbook(const QString& path, const OpenSteps& steps);
    // The same without a window: nothing shown, nothing serviced.
    void openWorkbook(const QString& path);

    // The text of the first position's cell (column A of `row`) as the
    // spreadsheet shows it. Throws when the cell cannot be read.
    QString firstPositionCell(int row) const;

    // Opens the request file the run will write, in the given format.
    // Throws platform::EInOutError whose text says why it cannot be used.
    void openOutput(const QString& path, OutputFormat format);
    void openOutput(const QString& path, d83::Layout layout = d83::Layout::Classic) { openOutput(path, formatOf(layout)); }
    // The format chosen with the request file, and its record layout.
    OutputFormat format() const { return format_; }
    d83::Layout layout() const { return layoutOf(format_); }

    // The time of day a document records as its creation: the system's
    // (from SOURCE_DATE_EPOCH when set, as the clock's day); midnight with
    // a clock a test set.
    QTime creationTime() const;

    // Closes the request file without a finished run; returns the name of
    // the file that keeps the records written so far, or an empty text.
    QString closeOutput();
    // Whether the request file is open for a run.
    bool isOutputOpen() const { return state_.d83_file.isOpen(); }

    // Whether a run is writing the request file now.
    bool runActive() const { return state_.run_active; }
    void setRunActive(bool active) { state_.run_active = active; }

    // Ends a run that failed: the request file is left as it was (its
    // records kept beside it), the run is no longer active and the
    // spreadsheet is released. Returns what closeOutput() returns.
    QString abandonRun();

    // How the sheet's columns are read: nothing for the program's own
    // layout (the heading line "Position-Nr." and fixed columns), else the
    // columns found by their headings or chosen by the user.
    void setColumnMapping(std::optional<sheet::ColumnMapping> mapping) { columns_ = std::move(mapping); }
    const std::optional<sheet::ColumnMapping>& columnMapping() const { return columns_; }

private:
    excel::Session& spreadsheet_;
    d83::RunState& state_;
    const platform::Clock* clock_;
    OutputFormat format_ = OutputFormat::D83Classic;
    std::optional<sheet::ColumnMapping> columns_;
};

// "The workbook {name} is too large to open", for a workbook that needs
// more memory than there is.
QString tooLargeMessage(const QString& workbookPath);

// What a front end (the wizard, varnelo-convert, a benchmark, a test) owns
// for its tenders: the spreadsheet objects, the run state and the session
// over them. Neither copied nor moved, as the session refers to the other two.
struct OwnedTenderSession {
    OwnedTenderSession() = default;
    OwnedTenderSession(const OwnedTenderSession&) = delete;
    OwnedTenderSession& operator=(const OwnedTenderSession&) = delete;

    excel::Session spreadsheet;
    d83::RunState state;
    TenderSession tender{spreadsheet, state};
};

} // namespace conversion
