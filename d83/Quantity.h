#pragma once
// The quantity field of record 21.

#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QByteArray>
#include <QString>

namespace d83 {

// A quantity text that is no number in the regional format, or that does
// not fit the field. Carries the text as it stood in the cell.
class EInvalidQuantity : public platform::EConvertError {
public:
    explicit EInvalidQuantity(const QString& quantity);
    const QString& quantity() const { return quantity_; }

private:
    QString quantity_;
};

// The 11-digit quantity field: the quantity read in the regional number
// format (blanks at both ends ignored; digits, at most one decimal
// separator, group separators only between groups of three in the integer
// part), rounded half away from zero to three decimals and written with
// three implied decimals, zero-padded on the left: "12,5" gives
// "00000012500". Throws EInvalidQuantity for anything else or for more than
// 8 digits before the decimal mark.
QByteArray FormatMenge(const QString& mengestr, const platform::RegionalSettings& settings = platform::regional());

} // namespace d83
