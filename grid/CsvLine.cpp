/*
 * The line-level parts of the dialect: counting fields, unquoting a quoted field, taking a line's
 * last field and quoting a cell for writing. split in the header calls unquote for each quoted
 * field before a separator and lastField for what follows the last separator; quoteField writes
 * the form that unquote reads back.
 */
#include "grid/CsvLine.h"

namespace csv {
namespace {
constexpr QChar kQuote = u'"';
}

int fieldCount(QStringView line, QChar separator)
{
    // Starts at 1, so an empty line counts as one field; for a,"b,c",d only two separators lie
    // outside quotes, which gives 3.
    int k = 1;
    bool inQuotes = false;
    for (QChar c : line) {
        if (c == kQuote)
            inQuotes = !inQuotes;
        else if (c == separator && !inQuotes)
            ++k;
    }
    return k;
}

namespace detail {

qsizetype unquote(QStringView rest, QString& text)
{
    qsizetype close = -1;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] != kQuote)
            continue;
        // A doubled quote is skipped here and does not close the field: for rest a""b",x the pair
        // at 1 and 2 is passed over, the quote at 4 closes it, and the text is a"b.
        if (i + 1 < rest.size() && rest[i + 1] == kQuote) {
            ++i;
            continue;
        }
        close = i;
        break;
    }
    if (close < 0)
        return -1;
    text.reserve(close);
    for (qsizetype i = 0; i < close; ++i) {
        text.append(rest[i]);
        if (rest[i] == kQuote)
            ++i; // the second quote of a doubled pair
    }
    return close;
}

QString lastField(QStringView rest)
{
    if (rest.startsWith(kQuote)) {
        QString text;
        const QStringView inner = rest.mid(1);
        const qsizetype close = unquote(inner, text);
        // The closing quote must be the last character: for "ab"c the close index is 2 while inner
        // has size 4, so the field is kept as it stands.
        if (close >= 0 && close == inner.size() - 1)
            return text;
    }
    return rest.toString();
}

} // namespace detail

QString quoteField(const QString& text, QChar separator)
{
    // Text without the separator or a quote is written bare, with no quotes around it.
    if (!text.contains(separator) && !text.contains(kQuote))
        return text;
    QString out;
    out.reserve(text.size() + 2);
    out.append(kQuote);
    for (QChar c : text) {
        out.append(c);
        if (c == kQuote)
            out.append(kQuote);
    }
    out.append(kQuote);
    return out;
}

} // namespace csv
