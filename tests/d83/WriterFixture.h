#pragma once
// A record writer's surroundings in memory: rows, sheet cells, messages and
// the output file in a temporary folder.

#include "TestSupport.h"
#include "d83/WriterContext.h"
#include "platform/Errors.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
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
    TenderHeader header;
    RecordingFeedback feedback;
    WriterContext ctx{state, rows, sheet, header, feedback};
    QTemporaryDir dir;
    QString fileName;
    int files = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fileName = dir.filePath(QStringLiteral("out%1.d83").arg(++files));
        state.d83_file.open(fileName);
        state.record_number = 5;
    }

    // The lines written so far, without their CR LF (each checked for it).
    std::vector<QByteArray> lines()
    {
        // The records take the file's name once the file is finished.
        try {
            state.d83_file.finish();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        QFile f(fileName);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        std::vector<QByteArray> result;
        qsizetype start = 0;
        while (start < all.size()) {
            const qsizetype end = all.indexOf("\r\n", start);
            EXPECT_GE(end, 0) << "line without CR LF";
            if (end < 0)
                break;
            result.push_back(all.mid(start, end - start));
            start = end + 2;
        }
        return result;
    }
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
