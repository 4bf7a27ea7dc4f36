#pragma once
// The run of the formats rendered from the tender model (the complete GAEB
// 90 layout, GAEB DA XML): the sheet held in memory becomes the model in
// one walk of its rows, a writer that knows nothing of sheets renders it,
// and what was written is compared with the model as it is written.

#include "conversion/OutputFormat.h"
#include "conversion/RunFrontEnd.h"
#include "d83/CompleteWriter.h"
#include "d83/RunState.h"
#include "d83/TenderEntries.h"
#include "sheet/ColumnMapping.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QTime>

#include <functional>

namespace excel {
class Worksheet;
}

namespace conversion {

// The fatal message for an ordinal number `format` ("GAEB 90") cannot
// carry as it is.
QString unwritableOrdinalMessage(const d83::UnwritableOrdinal& unwritable, const QString& format);

class ModelRun {
public:
    // `fatal` ends the run with the message (the caller abandons the
    // output and the front end ends the program).
    ModelRun(d83::RunState& state, const excel::Worksheet* sheet, const d83::TenderEntries& entries, OutputFormat format,
             QTime creationTime, tender::Findings& findings, RunFrontEnd& frontEnd, std::function<void(const QString&)> fatal);

    // Reads the sheet by these columns instead of the program's own layout
    // (not owned; nullptr: the own layout).
    void readColumns(const sheet::ColumnMapping* columns) { columns_ = columns; }

    // Checks the first position's cell before anything is written; false
    // (after the fatal end) when it fails.
    bool checkFirstPositionCell();
    // Builds the model from the sheet; false (after the fatal end) when a
    // row ends the run, or a number the format would write as another.
    bool build();
    // Writes the model and compares what was written with it. A failed
    // write ends the writing with its exception; the output then stays as
    // it was before the run. Once written, the model's bill of quantities
    // is given up, for the room the check of the written records needs.
    void write();

    // The model built; after write() without its bill of quantities.
    const tender::Tender& tender() const { return tender_; }

private:
    bool buildFromColumns();
    bool fitsItsFormat();
    void writeComplete();
    void writeX83();

    d83::RunState& st_;
    const excel::Worksheet* sheet_;
    const d83::TenderEntries& entries_;
    OutputFormat format_;
    QTime creationTime_;
    tender::Findings& findings_;
    RunFrontEnd& frontEnd_;
    std::function<void(const QString&)> fatal_;
    tender::Tender tender_;
    const sheet::ColumnMapping* columns_ = nullptr;
};

} // namespace conversion
