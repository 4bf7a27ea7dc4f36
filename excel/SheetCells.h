#pragma once
// The cells of one worksheet, kept compactly: rows sorted by number, each
// row holding only its used cells sorted by column. Texts live in a string
// pool that the cells refer to by index, so a text shared by many cells (a
// workbook's shared strings) is stored once. The store is implicitly shared:
// copying a sheet costs nothing until one of the copies is changed.

#include <QHash>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include <cstdint>
#include <vector>

namespace excel {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

enum class CellKind : std::uint8_t {
    Empty,
    Text, // `text` indexes the string pool
    Number,
    Boolean, // `number` is 0 or 1
    Date,    // `number` is a serial day in the sheet's date system
    Time,    // as Date, shown as a time of day only
    Error,   // `text` indexes the string pool ("#DIV/0!")
    // A formula saved without its result, as scripts write them: the
    // cell is used and reads as empty, but its value is unknown.
    FormulaWithoutResult,
};

struct Cell {
    double number = 0;
    std::uint32_t text = 0;
    std::uint16_t column = 0; // 1 .. kMaxColumns
    CellKind kind = CellKind::Empty;
};

struct Row {
    int number = 0; // 1 .. kMaxRows
    std::vector<Cell> cells;
};

class SheetCells {
public:
    SheetCells();

    // Dates count from 1904-01-01 instead of 1900-01-01.
    bool date1904() const { return d->date1904; }
    void setDate1904(bool on) { d->date1904 = on; }

    // Adds a text to the pool and returns its index.
    std::uint32_t addString(const QString& text);
    // Makes `strings` the start of the pool (the workbook's shared strings).
    void setStrings(const QList<QString>& strings) { d->strings = strings; }
    const QString& string(std::uint32_t index) const;

    // Stores a cell; an Empty cell removes what was there. Rows and columns
    // must lie within the sheet limits.
    void put(int row, const Cell& cell);
    // The cell at (row, column), or nullptr when it is empty.
    const Cell* find(int row, int column) const;

    bool isEmpty() const { return d->rows.empty(); }
    int firstRow() const { return isEmpty() ? 0 : d->rows.front().number; }
    int lastRow() const { return isEmpty() ? 0 : d->rows.back().number; }
    // Highest used column of all rows; 0 for an empty sheet.
    int lastColumn() const;
    qsizetype cellCount() const;

    const std::vector<Row>& rows() const { return d->rows; }

private:
    struct Data : QSharedData {
        std::vector<Row> rows;
        QList<QString> strings;
        bool date1904 = false;
    };
    Row& rowFor(int number);
    void dropRow(int number);

    QSharedDataPointer<Data> d;
};

// Adds the texts of a sheet being read to its pool, each distinct text
// once: a workbook that repeats a text in many cells (as one written without
// a shared string table does) holds it once. Lives as long as the reading.
class PooledTexts {
public:
    explicit PooledTexts(SheetCells& cells) : cells_(cells) {}
    // The index of `text` in the pool, added when it is not there yet.
    std::uint32_t add(const QString& text);

private:
    SheetCells& cells_;
    QHash<QString, std::uint32_t> indexes_;
};

} // namespace excel
