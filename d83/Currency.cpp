/*
 * Turns what the user typed for the currency into a code and a name. The trimmed entry is compared
 * with each table row's code, name and sign in table order, ignoring letter case, and the first
 * row that matches supplies both. An entry that matches no row becomes its own upper-cased code
 * and its name.
 */
#include "d83/Currency.h"

namespace d83 {
namespace {

struct Known {
    const char* code;
    const char* name;
    const char* sign; // "" when it has none of its own
};

const Known kCurrencies[] = {
    {"EUR", "Euro", "€"},
    {"CHF", "Schweizer Franken", "Fr."},
    {"PLN", "Polnischer Zloty", "zł"},
    {"CZK", "Tschechische Krone", "Kč"},
    {"DKK", "Dänische Krone", ""},
    {"SEK", "Schwedische Krone", ""},
    {"NOK", "Norwegische Krone", ""},
    {"HUF", "Ungarischer Forint", "Ft"},
    {"GBP", "Pfund Sterling", "£"},
    {"USD", "US-Dollar", "$"},
};

bool same(const QString& entry, const char* text)
{
    // An empty table text never matches, so an empty sign cannot pair an empty entry with a
    // currency.
    return *text && entry.compare(QString::fromUtf8(text), Qt::CaseInsensitive) == 0;
}

} // namespace

Currency currencyOf(const QString& entry)
{
    const QString text = entry.trimmed();
    for (const Known& known : kCurrencies) {
        if (same(text, known.code) || same(text, known.name) || same(text, known.sign))
            return {QString::fromLatin1(known.code), QString::fromUtf8(known.name)};
    }
    return {text.toUpper(), text};
}

} // namespace d83
