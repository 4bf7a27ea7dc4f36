#include "WorkbookCell.h"

namespace testsupport {

namespace {

template <typename Value> Cell cellOf(Value value, Format format = {})
{
    Cell cell;
    cell.value = std::move(value);
    cell.format = format;
    return cell;
}

} // namespace

FormatSpec boldFormat()
{
    FormatSpec spec;
    spec.bold = true;
    return spec;
}

FormatSpec numberFormat(const QString& code)
{
    FormatSpec spec;
    spec.numberFormat = code;
    return spec;
}

FormatSpec builtinNumberFormat(int index)
{
    FormatSpec spec;
    spec.builtinNumberFormat = index;
    return spec;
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
    return cellOf(Formula{formula, textResult});
}

Cell formula(const QString& formula, double numberResult)
{
    return cellOf(Formula{formula, numberResult});
}

} // namespace testsupport
