#pragma once
// A record writer's surroundings in memory: rows, sheet cells, messages and
// the lines written.

#include "d83/LineSink.h"
#include "d83/WriterContext.h"
#include "platform/Errors.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

namespace d83::testing {

class TableRows : public RowSource {
public:
    // Each row as columns A to E.
    std::vector<QStringList> table;
    QString cell(int column, int row) const override
    {
        if (row < 0 || row >= static_cast<int>(table.size()))
            return QString();
        return table[row].value(column);
    }
    int rowCount() const override { return std::max<int>(1, static_cast<int>(table.size())); }
};

class CellSheet : public SheetSource {
public:
    QMap<std::pair<int, int>, QString> cells; // (row, column)
    int failRowsBelow = 0;                    // reading a row above this one fails
    QString cellText(int row, int column) const override
    {
        if (row < failRowsBelow)
            throw platform::ESpreadsheetError(QStringLiteral("Zugriff verweigert"));
        return cells.value({row, column});
    }
};

// The lines in memory; while `full` is set every line fails as on a full disk.
class MemoryLines : public LineSink {
public:
    std::vector<QByteArray> written;
    bool full = false;
    void writeLine(QByteArrayView line) override
    {
        if (full)
            throw platform::EInOutError(QStringLiteral("Fehler beim Schreiben: Auf dem Gerät ist kein Speicherplatz mehr verfügbar"));
        written.emplace_back(line.toByteArray());
    }
};

class RecordingFeedback : public WriterFeedback {
public:
    QStringList messages;
    std::vector<int> rows;
    void showMessage(const QString& text) override { messages << text; }
    void showRow(int row) override { rows.push_back(row); }
    void serviceEvents() override {}
};

class WriterFixture : public ::testing::Test {
protected:
    RunState state;
    TableRows rows;
    CellSheet sheet;
    TenderEntries tender;
    RecordingFeedback feedback;
    MemoryLines output;
    WriterContext ctx{state, rows, sheet, tender, feedback, output};

    void SetUp() override { state.record_number = 5; }

    // The lines written so far, without their line ends.
    const std::vector<QByteArray>& lines() const { return output.written; }
};

// An 80-column record from its type, its field bytes and its number,
// written out by hand in the tests.
inline QByteArray rec(const QByteArray& typeAndFields, const char* number)
{
    QByteArray line(typeAndFields);
    EXPECT_EQ(line.size(), 74) << typeAndFields.toStdString();
    return line + number;
}

inline QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

} // namespace d83::testing
