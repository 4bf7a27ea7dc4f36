#pragma once
// The conversion run behind "&Datei erstellen": export the active sheet,
// load it, walk its rows and write the request file.

#include "conversion/RunFrontEnd.h"
#include "conversion/SheetExport.h"
#include "conversion/TenderSession.h"
#include "d83/TenderEntries.h"
#include "grid/CsvTable.h"

#include <QString>

namespace conversion {

// Why a sheet read by its columns cannot become the classic layout.
QString classicNeedsOwnLayoutMessage();

class ConversionRun {
public:
    // Refused: the sheet holds a cell the run cannot take (a formula
    // without its result, an error value); the run ended before its first
    // record with a message, and the window waits again.
    // Incomplete: the walk or the trailer failed after the header; the run
    // finished with a message, the output file is as it was before the run
    // and the records written are kept beside it (D83File::abandon).
    enum class Outcome { NotRun, Running, ExportFailed, Refused, Finished, Incomplete, Fatal };

    ConversionRun(RunFrontEnd& frontEnd, TenderSession& session);

    // CreateLauf: one press of "&Datei erstellen". A press while a run is
    // under way (the export services the event queue) starts nothing.
    void CreateLauf(const d83::TenderEntries& entries);

    Outcome outcome() const { return outcome_; }
    // Errors the check of the written file found in a finished run (its
    // warnings aside): the file stays, but the run has not succeeded. The
    // findings then end with one that says so.
    int writtenFileErrors() const { return writtenFileErrors_; }
    // What the last run found, in the order found (see RunFrontEnd::showFindings).
    const tender::Findings& findings() const { return findings_; }

private:
    // Exports the active sheet; false (after the message) when it failed.
    bool exportSheet();
    // Looks for cells the run cannot take; false (after the message) when
    // there is one.
    bool checkCells();

    // The fatal end: the session abandons the run, then the front end
    // shows `message` (with the name of the file keeping the records) and ends.
    void endFatally(const QString& message);
    // The end of a run whose write failed, after the message.
    void endIncomplete(const std::exception& e);
    // The run finished: the errors the check of the written file found
    // decide whether it succeeded.
    void judgeWrittenFile();
    // The walk is over: the front end is told, and shown the findings.
    void endWalk();

    // The classic layout: the exported sheet loaded and turned into records
    // row by row.
    void runClassic(const d83::TenderEntries& tender);
    // The formats rendered from the tender model.
    void runModel(const d83::TenderEntries& tender);

    RunFrontEnd& frontEnd_;
    TenderSession& tender_;
    d83::RunState& state_;
    excel::Session& session_;
    // The exported sheet's rows (the loading grid of the run).
    gridstore::CsvTable csvReader_{5};
    Outcome outcome_ = Outcome::NotRun;
    int writtenFileErrors_ = 0;
    tender::Findings findings_;
    QString tempCsvPath_;
    // The file of its own the sheet is exported to, removed after loading.
    RunCsvFile tempCsv_;
};

} // namespace conversion
