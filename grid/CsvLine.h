#pragma once
// The CSV dialect of the grid, one line at a time. Fields are divided by a
// separator chosen by the caller; a field may be enclosed in double quotes,
// and inside such a field two double quotes in a row stand for one.

#include <QChar>
#include <QString>
#include <QStringView>

#include <utility>

namespace csv {

// Number of fields of a line: 1 plus the separators outside double quotes
// (every double quote flips between inside and outside).
int fieldCount(QStringView line, QChar separator);

// Splits a line into its fields and hands each (column, text) to `field`.
// A quoted field ends at its closing quote, and the text between that quote
// and the next separator is dropped; an unclosed quote gives an empty field
// and the text after the quote is split on. The last field is unquoted the
// same way when it is enclosed in quotes from its first to its last
// character; any other last field (an unclosed quote, text after the closing
// quote, a quote inside bare text) is taken as it stands, so that no text of
// a hand-made or older file is lost.
template <class Field> void split(QStringView line, QChar separator, Field&& field);

// The text of one cell as a field of a written line: in double quotes (inner
// quotes doubled) when it holds the separator or a double quote, in every
// column alike.
QString quoteField(const QString& text, QChar separator);

namespace detail {
// The text of a quoted field (after its opening quote) up to the closing
// quote, doubled quotes made single; the closing quote's index in `rest`,
// or -1 when the quote is not closed.
qsizetype unquote(QStringView rest, QString& text);

// The text of the last field of a line: unquoted when the field is enclosed
// in quotes as a whole, else as it stands.
QString lastField(QStringView rest);
} // namespace detail

template <class Field> void split(QStringView line, QChar separator, Field&& field)
{
    QStringView rest = line;
    int col = 0;
    for (qsizetype e = rest.indexOf(separator); e >= 0; e = rest.indexOf(separator)) {
        const qsizetype q = rest.left(e + 1).indexOf(u'"');
        if (q >= 0) {
            rest = rest.mid(q + 1);
            QString text;
            const qsizetype close = detail::unquote(rest, text);
            if (close >= 0)
                rest = rest.mid(close + 1);
            // Whatever stands between the closing quote and the next separator is dropped.
            const qsizetype next = rest.indexOf(separator);
            rest = next >= 0 ? rest.mid(next + 1) : QStringView();
            field(col, std::move(text));
        } else {
            field(col, rest.left(e).toString());
            rest = rest.mid(e + 1);
        }
        ++col;
    }
    if (!rest.isEmpty())
        field(col, detail::lastField(rest));
}

} // namespace csv
