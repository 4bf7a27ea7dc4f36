// Whole-line operations and the native line format (every field ended by BEL).
#include "grid/FullGrid.h"

#include "grid/TextFileWriter.h"
#include "grid/TextLineReader.h"

#include "platform/CodePage.h"

#include <QFileInfo>

namespace {

constexpr QChar kBel = u'\a';

// Field k of a native line: k times drop the text up to and including the
// first BEL (nothing more once none is left); then the text before the next
// BEL, or all that is left.
QString nativeField(QStringView line, int k)
{
    QStringView rest = line;
    for (int i = 0; i < k; ++i) {
        const qsizetype bel = rest.indexOf(kBel);
        if (bel < 0)
            break;
        rest = rest.mid(bel + 1);
    }
    const qsizetype bel = rest.indexOf(kBel);
    return (bel >= 0 ? rest.left(bel) : rest).toString();
}

} // namespace

bool TFullGrid::LineEmpty(int Row) const
{
    for (int c = 0; c < ColCount(); ++c)
        if (!Cells(c, Row).isEmpty())
            return false;
    return true;
}

bool TFullGrid::IsClear() const
{
    for (int r = 1; r < RowCount(); ++r)
        if (!LineEmpty(r))
            return false;
    return true;
}

void TFullGrid::ValsToCells(int ARow, const QStringList& Vals)
{
    for (int i = 0; i < Vals.size() && i < ColCount(); ++i)
        setCells(i, ARow, Vals[i]);
}

void TFullGrid::ReplaceLine(int ARow, const QStringList& Vals)
{
    ValsToCells(ARow, Vals);
}

void TFullGrid::AddLine(const QStringList& Vals)
{
    if (FixedRows() < RowCount() && LineEmpty(FixedRows())) {
        ReplaceLine(FixedRows(), Vals);
    } else {
        setRowCount(RowCount() + 1);
        ValsToCells(RowCount() - 1, Vals);
    }
}

void TFullGrid::SaveToFile(const QString& FileName)
{
    gridstore::TextFileWriter out(FileName);
    QString line;
    for (int r = 1; r < RowCount(); ++r) {
        line.clear();
        for (int c = 0; c < ColCount(); ++c) {
            line += Cells(c, r);
            line += kBel;
        }
        out.writeLine(line);
    }
    out.close();
}

void TFullGrid::LoadFromFile(const QString& FileName)
{
    if (!QFileInfo(FileName).isFile())
        return;
    Clear();
    gridstore::TextLineReader reader;
    if (!reader.open(FileName))
        return;
    // Each line gets a row of its own: the first goes into the first data row
    // while that row is entirely empty (so leading empty lines are dropped),
    // every later one into the next row, also where Clear kept more rows.
    int next = LineEmpty(FixedRows()) ? FixedRows() : RowCount();
    QByteArrayView raw;
    while (reader.readLine(raw)) {
        const QString s = platform::fromCp1252(raw);
        if (RowCount() <= next)
            setRowCount(next + 1);
        for (int c = 0; c < ColCount(); ++c)
            setCells(c, next, nativeField(s, c));
        if (next != FixedRows() || !LineEmpty(FixedRows()))
            ++next;
    }
}
