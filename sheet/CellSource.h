#pragma once
// A sheet as the floor between workbooks and the tender model sees it:
// cells by row and column (both from 1), each a text or a number. The
// workbook readers stand behind it; tests fill one in memory.

#include <QString>

namespace sheet {

struct SheetCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    // Text: as the cell holds it. Number: its shortest exact decimal form
    // with a point ("1234.5"), as the workbook stores it.
    QString text;
};

class CellSource {
public:
    virtual ~CellSource() = default;
    virtual int lastRow() const = 0;
    virtual int lastColumn() const = 0;
    virtual SheetCell cell(int row, int column) const = 0;
};

} // namespace sheet
