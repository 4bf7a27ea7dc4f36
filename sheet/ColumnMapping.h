#pragma once
// Which sheet column holds what: found from the heading row's words, or
// given by the user ("oz=A,kurztext=C,menge=E"). A sheet whose headings
// name no ordinal-number or no text column is not guessed at.

#include "platform/Errors.h"
#include "sheet/CellSource.h"
#include "sheet/ColumnMeaning.h"
#include "tender/Finding.h"

#include <array>

namespace sheet {

// The rows searched for the heading row, and the columns looked at.
inline constexpr int kHeadingSearchRows = 30;
inline constexpr int kHeadingSearchColumns = 60;

// The columns cannot be found or the given mapping cannot be used; the
// text says why, in German.
class EColumnLayout : public platform::Error {
public:
    explicit EColumnLayout(const QString& text) : Error(QStringLiteral("EColumnLayout"), text) {}
};

struct ColumnMapping {
    enum class Origin { Found, Given };
    Origin origin = Origin::Found;
    // Sheet row of the headings; the bill starts below it. 0: no heading
    // row, the bill starts in row 1.
    int headingRow = 0;
    // Per meaning the sheet column (from 1); 0 where the sheet has none.
    std::array<int, kAllMeanings.size()> columns{};
    // The heading row's cell texts from column A on, trailing empty cells
    // left out: what a remembered mapping is keyed by.
    QStringList headingTexts;

    int column(ColumnMeaning meaning) const { return columns[size_t(meaning)]; }
    void set(ColumnMeaning meaning, int column) { columns[size_t(meaning)] = column; }
};

// Finds the heading row (within the first 30 rows, the row whose cells name
// the most meanings; the topmost of equals) and its columns; `headingRow`
// other than 0 takes that row instead. Two columns of one meaning: the
// leftmost counts, with a finding naming both. Throws EColumnLayout where no
// ordinal-number or no text column is named, saying which headings it
// looked for.
ColumnMapping findColumns(const CellSource& sheet, tender::Findings& findings, int headingRow = 0);

// A mapping as given: "oz=A,kurztext=B,menge=D" (keys as meaningKey, column
// letters). The heading row is `headingRow`, or else the row that
// findColumns would take, or none. Throws EColumnLayout naming what is wrong.
ColumnMapping givenColumns(const CellSource& sheet, const QString& columnsText, int headingRow = 0);

// "Spalten: OZ = A, Kurztext = C, Menge = E (erkannt), Überschriften in Zeile 4"
QString describeMapping(const ColumnMapping& mapping);

// The heading texts of `row` from column A on (trailing empty cells left out).
QStringList headingTextsOf(const CellSource& sheet, int row);

} // namespace sheet
