#pragma once
// The currency of record 08: an ISO 4217 code and its name, from what the
// user entered ("Euro", "EUR", "€" or another currency's code or name).

#include <QString>

namespace d83 {

struct Currency {
    QString code; // "EUR"
    QString name; // "Euro"
};

// "Euro", "EUR" and "€" in any letter case give EUR / Euro; a small table
// covers the currencies of Germany's neighbours and the common ones, found
// by code, name or sign; any other text is the code (upper-cased) and the
// name.
Currency currencyOf(const QString& entry);

} // namespace d83
