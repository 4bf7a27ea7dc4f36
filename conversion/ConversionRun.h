#pragma once
// The conversion run behind "&Datei erstellen": export the active sheet,
// load it, walk its rows and write the request file.

#include "conversion/RunFrontEnd.h"
#include "d83/RunState.h"
#include "excel/Session.h"

#include <QString>

class TFullGrid;

namespace conversion {

// The step-3 entries a run reads.
struct TenderInput {
    QString lv_info;
    QString project_name;
    QString client_name;
    int vat_percent = 19;
    int oz_start_row = 8;
};

class ConversionRun {
public:
    // Refused: the sheet holds a cell the run cannot take (a formula
    // without its result, an error value); the run ended before its first
    // record with a message, and the window waits again.
    // Incomplete: the walk or the trailer failed after the header; the run
    // finished with a message, the output file is as it was before the run
    // and the records written are kept beside it (D83File::abandon).
    enum class Outcome { NotRun, Running, ExportFailed, Refused, Finished, Incomplete, Fatal };

    ConversionRun(TFullGrid& csvReader, RunFrontEnd& frontEnd, d83::RunState& state = d83::runState(),
                  excel::Session& session = excel::session());

    // CreateLauf: one press of "&Datei erstellen". A press while a run is
    // under way (the export services the event queue) starts nothing.
    void CreateLauf(const TenderInput& input);

    Outcome outcome() const { return outcome_; }
    // Where the sheet was exported to by the last run; empty before.
    QString tempCsvPath() const { return tempCsvPath_; }

private:
    // Exports the active sheet; false (after the message) when it failed.
    bool exportSheet();
    // Looks for cells the run cannot take; false (after the message) when
    // there is one.
    bool checkCells();

    TFullGrid& csvReader_;
    RunFrontEnd& frontEnd_;
    d83::RunState& state_;
    excel::Session& session_;
    Outcome outcome_ = Outcome::NotRun;
    QString tempCsvPath_;
};

} // namespace conversion
