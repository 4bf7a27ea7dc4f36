#pragma once
// The cells of a test workbook: a text, a number, a date, a truth value, a
// formula with its saved result, or nothing; each with an optional format.

#include <QDate>
#include <QString>

#include <variant>

namespace testsupport {

// What a cell format holds. A format with a date number format makes a
// number cell a date for the engine.
struct CellFormat {
    bool bold = false;
    QString numberFormat;         // a number format of its own, e.g. "dd.mm.yyyy"
    int builtinNumberFormat = -1; // or one of the numbered built-in formats, e.g. 14 (the short date)
};

CellFormat boldFormat();
CellFormat numberFormat(const QString& code);
CellFormat builtinNumberFormat(int index);

// A format added to a workbook; the default is no format (General).
struct Format {
    int index = -1;
};

// A formula saved with the result a spreadsheet program computed for it.
struct Formula {
    QString formula;
    std::variant<QString, double> result;
};

struct Cell {
    Cell() = default;
    Cell(const char* utf8) : value(QString::fromUtf8(utf8)) {}
    Cell(const QString& text) : value(text) {}

    // The same cell in `f`.
    Cell withFormat(Format f) const
    {
        Cell formatted = *this;
        formatted.format = f;
        return formatted;
    }

    // Nothing or an empty text leaves the cell empty.
    std::variant<std::monostate, QString, double, bool, QDate, Formula> value;
    Format format;
};

// A number cell; the engine shows it in the regional format (12.5 as "12,5").
Cell num(double value);
Cell boolean(bool value);
// A date is a number in a date format; without one it reads as a number.
Cell date(QDate day, Format dateFormat);
Cell formula(const QString& formula, const QString& textResult);
Cell formula(const QString& formula, double numberResult);

} // namespace testsupport
