/*
 * Builds the cells and formats that test workbooks are written from. Each format helper sets one
 * field of a default CellFormat. Each cell helper stores its value through cellOf, and only dates
 * take a format.
 */
#include "WorkbookCell.h"

namespace testsupport {

namespace {

// Other cells keep the default Format{}.
template <typename Value> Cell cellOf(Value value, Format format = {})
{
    Cell cell;
    cell.value = std::move(value);
    cell.format = format;
    return cell;
}

} // namespace

CellFormat boldFormat()
{
    CellFormat format;
    format.bold = true;
    return format;
}

CellFormat numberFormat(const QString& code)
{
    CellFormat format;
    format.numberFormat = code;
    return format;
}

CellFormat builtinNumberFormat(int index)
{
    CellFormat format;
    format.builtinNumberFormat = index;
    return format;
}

Cell num(double value)
{
    return cellOf(value);
}

Cell boolean(bool value)
{
    return cellOf(value);
}

Cell date(QDate day, Format dateFormat)
{
    return cellOf(day, dateFormat);
}

Cell formula(const QString& formula, const QString& textResult)
{
    // A formula cell carries its result with it, as text here or as a number below.
    return cellOf(Formula{formula, textResult});
}

Cell formula(const QString& formula, double numberResult)
{
    return cellOf(Formula{formula, numberResult});
}

} // namespace testsupport
