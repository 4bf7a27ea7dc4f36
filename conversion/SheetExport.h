#pragma once
// The active sheet as a plain file: the spreadsheet saves a copy of it as
// CSV in a private temporary folder, and the lines down to the column
// heading "Position-Nr." are removed.

#include "conversion/RunFrontEnd.h"
#include "d83/RunState.h"
#include "excel/Session.h"

#include <QString>

namespace conversion {

// Removes every trailing path separator; an empty text stays empty.
QString MacheDirName(const QString& DirOrPath);

// The user's temporary folder without a trailing separator; "./" when the
// system reports none.
QString GetTempFolder();

// Where the runs' tmp.csv goes: the user's own folder below the temporary
// folder, which only the user can enter, so nobody else can plant or read
// the file; every run overwrites the one file.
// Throws platform::EInOutError when the folder cannot be created.
QString makeTempCsvPath();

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
