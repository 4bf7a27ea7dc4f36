#pragma once
// The active sheet as a plain file: the spreadsheet saves a copy of it as
// CSV in a private temporary folder, and the lines down to the column
// heading "Position-Nr." are removed.

#include "conversion/RunFrontEnd.h"
#include "d83/RunState.h"
#include "excel/Session.h"
#include "platform/ExitCleanup.h"

#include <QString>

namespace conversion {

// Removes every trailing path separator; an empty text stays empty.
QString MacheDirName(const QString& DirOrPath);

// The user's temporary folder without a trailing separator; "./" when the
// system reports none.
QString GetTempFolder();

// Creates a new, empty file of its own for one run's exported sheet, in the
// user's own folder below the temporary folder (which only the user can
// enter, so nobody else can plant or read it), and returns its name. Two
// runs at the same moment get two files. The caller removes it (RunCsvFile
// does). Throws platform::EInOutError when no file can be created.
QString makeTempCsvPath();

// The exported sheet of one run: a file made by makeTempCsvPath, removed
// when the run is done with it, when this ends and when the program is
// interrupted by a signal.
class RunCsvFile {
public:
    RunCsvFile() = default;
    ~RunCsvFile() { remove(); }
    RunCsvFile(const RunCsvFile&) = delete;
    RunCsvFile& operator=(const RunCsvFile&) = delete;

    // A new file (the one before is removed); throws as makeTempCsvPath.
    void create();
    const QString& path() const { return path_; }
    void remove() noexcept;

private:
    QString path_;
    platform::CleanupGuard guard_;
};

struct ExportResult {
    bool ok = false;
    // "{kind} : {text}" of the failure.
    QString failure;
};

// Has the spreadsheet save the active sheet at `temp_csv_path` and removes
// its heading lines. Releases session.excel_app in every case.
ExportResult ExportSheet(const QString& temp_csv_path, excel::Session& session, d83::RunState& state, RunFrontEnd& frontEnd);

// Removes the lines down to the first one holding "Position-Nr." (any
// letter case) and sets headline_rows; reports its own failures.
void DelHeadlines(const QString& fname, d83::RunState& state, RunFrontEnd& frontEnd);

} // namespace conversion
