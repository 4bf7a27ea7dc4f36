#pragma once
// What the record writers read and whom they report to.

#include "d83/LineSink.h"
#include "d83/RunState.h"
#include "d83/TenderEntries.h"
#include "tender/Finding.h"

#include <QString>

namespace d83 {

// The loaded sheet rows (the conversion's grid): columns 0 to 4 hold the
// sheet's columns A to E; rows at and past rowCount() read as empty.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QString cell(int column, int row) const = 0;
    virtual int rowCount() const = 0;
};

// The worksheet itself, read cell by cell as text (rows and columns from 1).
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual QString cellText(int row, int column) const = 0;
};

// Messages and progress while records are written.
class WriterFeedback {
public:
    virtual ~WriterFeedback() = default;
    virtual void showMessage(const QString& text) = 0;
    virtual void showRow(int row) = 0;
    virtual void serviceEvents() = 0;
};

struct WriterContext {
    RunState& state;
    const RowSource& rows;
    const SheetSource& sheet;
    const TenderEntries& tender;
    WriterFeedback& feedback;
    // Where the records go; the run's request file.
    LineSink& output;
    // Where the writers tell what they did to a row's data; none: untold.
    tender::Findings* findings = nullptr;

    QString cell(int column) const { return rows.cell(column, state.csv_row); }
};

} // namespace d83
