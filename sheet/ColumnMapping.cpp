/*
 * Maps sheet columns to meanings, either by scanning rows for known heading words or by parsing a
 * "key=letter" list. scanRow reads the text cells of one row within the first
 * kHeadingSearchColumns columns, keeping the first column per meaning and noting repeats.
 * bestHeadingRow runs scanRow over the first kHeadingSearchRows rows. findColumns and givenColumns
 * both require an ordinal column and at least one text column, and otherwise throw EColumnLayout
 * with a German message. Both end by storing the heading row's texts.
 */
#include "sheet/ColumnMapping.h"

#include "sheet/ColumnLetters.h"

#include <algorithm>

namespace sheet {
namespace {

QString cellText(const CellSource& sheet, int row, int column)
{
    // Only the text field is read, whatever the cell's kind.
    return sheet.cell(row, column).text;
}

struct RowScan {
    std::array<int, kAllMeanings.size()> columns{};
    // Counts distinct meanings, so a repeated heading does not raise a row's score.
    int named = 0;
    // Meanings claimed twice: the later column and the one that counts.
    struct Clash {
        ColumnMeaning meaning;
        int kept;
        int dropped;
    };
    std::vector<Clash> clashes;
};

RowScan scanRow(const CellSource& sheet, int row)
{
    RowScan scan;
    const int lastColumn = std::min(sheet.lastColumn(), kHeadingSearchColumns);
    for (int column = 1; column <= lastColumn; ++column) {
        const SheetCell cell = sheet.cell(row, column);
        if (cell.kind != SheetCell::Kind::Text)
            continue;
        const std::optional<ColumnMeaning> meaning = meaningOfHeading(cell.text);
        if (!meaning)
            continue;
        int& slot = scan.columns[size_t(*meaning)];
        // The earlier, leftmost column keeps the meaning; the later one is only recorded as a
        // clash.
        if (slot != 0) {
            scan.clashes.push_back({*meaning, slot, column});
            continue;
        }
        slot = column;
        ++scan.named;
    }
    return scan;
}

// The topmost of the rows that name the most meanings; 0 where none names any.
int bestHeadingRow(const CellSource& sheet)
{
    int best = 0;
    int bestNamed = 0;
    const int lastRow = std::min(sheet.lastRow(), kHeadingSearchRows);
    for (int row = 1; row <= lastRow; ++row) {
        const int named = scanRow(sheet, row).named;
        // The test is strictly greater, so among rows with equal counts the topmost stays. Rows
        // that name nothing never win, which leaves 0.
        if (named > bestNamed) {
            best = row;
            bestNamed = named;
        }
    }
    return best;
}

QString wordsOf(ColumnMeaning meaning)
{
    return headingWords(meaning).join(QStringLiteral(", "));
}

QString quotedHeading(const CellSource& sheet, int row, int column)
{
    return QStringLiteral("„%1“").arg(cellText(sheet, row, column).simplified());
}

bool hasText(const ColumnMapping& mapping)
{
    return mapping.column(ColumnMeaning::ShortText) != 0 || mapping.column(ColumnMeaning::LongText) != 0;
}

} // namespace

QStringList headingTextsOf(const CellSource& sheet, int row)
{
    QStringList texts;
    // Row 0 means there is no heading row and gives an empty list.
    if (row <= 0)
        return texts;
    const int lastColumn = std::min(sheet.lastColumn(), kHeadingSearchColumns);
    for (int column = 1; column <= lastColumn; ++column)
        texts << cellText(sheet, row, column).simplified();
    // Only trailing empty cells are dropped; inner ones keep their place, so list positions still
    // match columns.
    while (!texts.isEmpty() && texts.back().isEmpty())
        texts.removeLast();
    return texts;
}

ColumnMapping findColumns(const CellSource& sheet, tender::Findings& findings, int headingRow)
{
    // A given row is scanned even if it names nothing, and the error below then reports that row.
    const int row = headingRow > 0 ? headingRow : bestHeadingRow(sheet);
    ColumnMapping mapping;
    mapping.origin = ColumnMapping::Origin::Found;
    mapping.headingRow = row;
    RowScan scan;
    // With no heading row the scan stays empty and every column is 0, so both requirements fail.
    if (row > 0)
        scan = scanRow(sheet, row);
    mapping.columns = scan.columns;

    QStringList missing;
    if (mapping.column(ColumnMeaning::Ordinal) == 0)
        missing << QStringLiteral("die Ordnungszahl (gesucht: %1)").arg(wordsOf(ColumnMeaning::Ordinal));
    if (!hasText(mapping))
        missing << QStringLiteral("den Text (gesucht: %1, %2)").arg(wordsOf(ColumnMeaning::ShortText), wordsOf(ColumnMeaning::LongText));
    if (!missing.isEmpty()) {
        // The message names the given row, or the searched range when the row was found by search.
        const QString where = headingRow > 0 ? QStringLiteral("In der Zeile %1").arg(headingRow)
                                             : QStringLiteral("In den ersten %1 Zeilen").arg(kHeadingSearchRows);
        throw EColumnLayout(QStringLiteral("%1 der Tabelle steht keine Spaltenüberschrift für %2. Bitte die Spalten angeben.")
                                .arg(where, missing.join(QStringLiteral(" und "))));
    }
    // Clashes become warnings only once the mapping is usable.
    for (const RowScan::Clash& clash : scan.clashes) {
        tender::Finding finding;
        finding.severity = tender::Severity::Warning;
        finding.sheetRow = row;
        finding.text = QStringLiteral("Die Spalten %1 (%2) und %3 (%4) nennen beide %5; gelesen wird Spalte %1")
                           .arg(columnLetters(clash.kept), quotedHeading(sheet, row, clash.kept), columnLetters(clash.dropped),
                                quotedHeading(sheet, row, clash.dropped), meaningName(clash.meaning));
        findings.push_back(finding);
    }
    mapping.headingTexts = headingTextsOf(sheet, row);
    return mapping;
}

ColumnMapping givenColumns(const CellSource& sheet, const QString& columnsText, int headingRow)
{
    ColumnMapping mapping;
    mapping.origin = ColumnMapping::Origin::Given;
    // Example "oz=A, kurztext=C" splits into two pairs whose keys and letters are trimmed before
    // lookup. Empty pieces between commas are skipped.
    for (const QString& pair : columnsText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(equals).trimmed();
        // equals must be above 0. A pair without '=' (index −1) or with nothing before it counts
        // as an unknown key.
        const std::optional<ColumnMeaning> meaning = equals > 0 ? meaningOfKey(key) : std::nullopt;
        if (!meaning) {
            QStringList keys;
            for (ColumnMeaning m : kAllMeanings)
                keys << meaningKey(m);
            throw EColumnLayout(QStringLiteral("Spaltenangabe „%1“ unbekannt; erlaubt sind %2, jeweils mit einem Spaltenbuchstaben "
                                               "(oz=A)")
                                    .arg(pair.trimmed(), keys.join(QStringLiteral(", "))));
        }
        const int column = columnFromLetters(pair.mid(equals + 1).trimmed());
        if (column == 0)
            throw EColumnLayout(
                QStringLiteral("Spaltenangabe „%1“: „%2“ ist kein Spaltenbuchstabe").arg(pair.trimmed(), pair.mid(equals + 1).trimmed()));
        // One column for two meanings is refused. Naming the same meaning again moves it to the
        // later column.
        for (ColumnMeaning other : kAllMeanings) {
            if (other != *meaning && mapping.column(other) == column)
                throw EColumnLayout(QStringLiteral("Spalte %1 ist für %2 und %3 angegeben")
                                        .arg(columnLetters(column), meaningName(other), meaningName(*meaning)));
        }
        mapping.set(*meaning, column);
    }
    // Checked only after all pairs, so the order of the pairs does not matter.
    if (mapping.column(ColumnMeaning::Ordinal) == 0 || !hasText(mapping))
        throw EColumnLayout(
            QStringLiteral("Die Spaltenangabe braucht die Ordnungszahl (oz=…) und einen Text (kurztext=… oder langtext=…)"));
    // Unlike in findColumns, the row found here may be 0, which leaves headingTexts empty.
    mapping.headingRow = headingRow > 0 ? headingRow : bestHeadingRow(sheet);
    mapping.headingTexts = headingTextsOf(sheet, mapping.headingRow);
    return mapping;
}

QString describeMapping(const ColumnMapping& mapping)
{
    QStringList parts;
    // Parts follow the order of kAllMeanings, not the order of columns, and unset meanings are
    // left out.
    for (ColumnMeaning meaning : kAllMeanings) {
        if (mapping.column(meaning) != 0)
            parts << QStringLiteral("%1 = %2").arg(meaningName(meaning), columnLetters(mapping.column(meaning)));
    }
    QString text = QStringLiteral("Spalten: %1 (%2)")
                       .arg(parts.join(QStringLiteral(", ")),
                            mapping.origin == ColumnMapping::Origin::Found ? QStringLiteral("erkannt") : QStringLiteral("angegeben"));
    if (mapping.headingRow > 0)
        text += QStringLiteral(", Überschriften in Zeile %1").arg(mapping.headingRow);
    return text;
}

} // namespace sheet
