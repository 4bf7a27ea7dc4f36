#pragma once
// What a sheet column means for a bill of quantities, and the heading
// words that name it. Headings are compared as whole cells, case and
// accents aside, after trimming and dropping a trailing period or colon:
// "Menge:" names the quantity, "Mengenermittlung" names nothing.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace sheet {

enum class ColumnMeaning { Ordinal, ShortText, LongText, Quantity, Unit, UnitPrice, Total, Kind };

inline constexpr std::array<ColumnMeaning, 8> kAllMeanings = {
    ColumnMeaning::Ordinal, ColumnMeaning::ShortText, ColumnMeaning::LongText, ColumnMeaning::Quantity,
    ColumnMeaning::Unit,    ColumnMeaning::UnitPrice, ColumnMeaning::Total,    ColumnMeaning::Kind,
};

// "OZ", "Kurztext", ...: the meaning as the user reads it.
QString meaningName(ColumnMeaning meaning);
// "oz", "kurztext", ...: the key of `--columns`.
QString meaningKey(ColumnMeaning meaning);
std::optional<ColumnMeaning> meaningOfKey(const QString& key);
// The heading words that name the meaning, as a user writes them.
const QStringList& headingWords(ColumnMeaning meaning);

// A cell's text made comparable: trimmed, inner blanks as one, a trailing
// period or colon dropped, lower case, accents removed ("Übertrag:" is
// "ubertrag").
QString comparableHeading(const QString& text);
// The meaning a heading cell names, if any.
std::optional<ColumnMeaning> meaningOfHeading(const QString& text);

} // namespace sheet
