/*
 * Tests readMappedSheet on in-memory sheets. Rows with an ordinal become levels or items;
 * text-only rows extend the preceding item's long text, or become remarks before any level. Sum
 * rows are passed over, and findings record what was read in an unusual way. describe flattens the
 * resulting tender into indented lines, so that a whole bill is compared in one expectation.
 * Further tests show that found and given columns give the same tender, and how ordinals compare
 * by their parts.
 */
#include "MemorySheet.h"

#include "sheet/MappedSheetReader.h"

#include <gtest/gtest.h>

namespace {

// Normal items add no kind word; "?" is only reached for a value outside the listed cases.
const char* kindName(tender::ItemKind kind)
{
    switch (kind) {
    case tender::ItemKind::Normal:
        return "";
    case tender::ItemKind::ContingencyWithoutTotal:
        return " Bedarf";
    case tender::ItemKind::ContingencyWithTotal:
        return " BedarfMitGB";
    case tender::ItemKind::Base:
        return " Grund";
    case tender::ItemKind::Alternative:
        return " Wahl";
    case tender::ItemKind::LumpSum:
        return " Pauschal";
    }
    return "?";
}

// The bill as lines: levels with their title, items with quantity, unit,
// kind, prices and texts, remarks; indented by level.
void describe(const tender::Level& level, const QString& indent, QStringList& out)
{
    // order holds the entries in sheet order, each indexing into levels, items or remarks by its
    // type; anything that is neither Level nor Item is taken as a remark.
    for (const tender::Level::Entry& entry : level.order) {
        if (entry.type == tender::Level::EntryType::Level) {
            const tender::Level& child = level.levels[size_t(entry.index)];
            out << indent + QStringLiteral("L %1 %2").arg(child.ordinalPart, child.title);
            describe(child, indent + QStringLiteral("  "), out);
        } else if (entry.type == tender::Level::EntryType::Item) {
            const tender::Item& item = level.items[size_t(entry.index)];
            // A missing quantity is shown as "-", and the kind word, with its own leading blank,
            // follows the unit directly.
            QString line = indent + QStringLiteral("I %1 %2 %3%4 \"%5\"")
                                        .arg(item.ordinal, item.quantity ? item.quantity->toShortString() : QStringLiteral("-"), item.unit,
                                             QString::fromLatin1(kindName(item.kind())), item.shortText);
            if (item.unitPrice)
                line += QStringLiteral(" EP ") + item.unitPrice->toShortString();
            if (item.total)
                line += QStringLiteral(" GP ") + item.total->toShortString();
            if (!item.longText.isEmpty())
                line += QStringLiteral(" [") + item.longText.join(QLatin1Char('|')) + QLatin1Char(']');
            out << line;
        } else {
            out << indent + QStringLiteral("R [%1]").arg(level.remarks[size_t(entry.index)].paragraphs.join(QLatin1Char('|')));
        }
    }
}

QStringList describe(const tender::Tender& tender)
{
    QStringList out;
    describe(tender.boq, QString(), out);
    return out;
}

QStringList texts(const tender::Findings& findings)
{
    QStringList out;
    for (const tender::Finding& finding : findings)
        out << QStringLiteral("%1: %2").arg(finding.sheetRow).arg(finding.text);
    return out;
}

} // namespace

TEST(MappedSheetReader, ReadsItemsGroupsTextsAndPassesOverSums)
{
    // Row 3 holds the headings. Row 4's text before any level becomes a remark, and row 7's
    // continues the long text of 01.0010. Row 8's quantity is text written with German separators.
    // Row 9 "Zwischensumme" and row 14 "Übertrag" are sum rows. Row 13 holds only a total and is
    // not read.
    MemorySheet sheet{
        {"Muster Bau GmbH"},
        {"LV Rohbau"},
        {"Pos.", "Bezeichnung", "Langtext", "Art", "Menge", "ME", "EP", "GP"},
        {"", "Vorbemerkung: Baustelle ist frei zugänglich."},
        {"01", "Erdarbeiten"},
        {"01.0010", "Oberboden abtragen", "Oberboden 20 cm\nseitlich lagern", "", "#250.5", "m2", "#4.2", "#1052.1"},
        {"", "auch in Teilflächen"},
        {"01.0020", "Baugrube", "", "Bedarf", "1.234,50", "m3"},
        {"", "Zwischensumme 01", "", "", "", "", "", "#1052.1"},
        {"02", "Beton"},
        {"02.0010", "Fundament", "", "Wahl", "#3", "St"},
        {"02.0020", "Baustelle einrichten", "", "Pauschal", "#1", "psch"},
        {"", "", "", "", "", "", "", "#99"},
        {"", "Übertrag"},
    };
    tender::Findings findings;
    const sheet::ColumnMapping mapping = sheet::findColumns(sheet, findings);
    const sheet::MappedRead read = sheet::readMappedSheet(sheet, mapping, findings);
    EXPECT_EQ(describe(read.tender), (QStringList{
                                         "R [Vorbemerkung: Baustelle ist frei zugänglich.]",
                                         "L 01 Erdarbeiten",
                                         "  I 01.0010 250.5 m2 \"Oberboden abtragen\" EP 4.2 GP 1052.1 [Oberboden 20 cm|seitlich "
                                         "lagern|auch in Teilflächen]",
                                         "  I 01.0020 1234.5 m3 Bedarf \"Baugrube\"",
                                         "L 02 Beton",
                                         "  I 02.0010 3 St Wahl \"Fundament\"",
                                         "  I 02.0020 1 psch Pauschal \"Baustelle einrichten\"",
                                     }));
    // Only the four items count, not the levels or the remark.
    EXPECT_EQ(read.itemCount, 4);
    // The sum rows are reported in one finding after the row findings, under the first sum row, 9.
    EXPECT_EQ(texts(findings), (QStringList{
                                   "8: Zeile 8: Menge „1.234,50“ steht als Text in der Zelle; gelesen als 1234,5",
                                   "13: Zeile 13 hat weder Ordnungszahl noch Text und wird nicht gelesen",
                                   "9: 2 Summenzeilen übergangen (Zeilen 9, 14)",
                               }));
    // The breakdown comes from the ordinals: "01" makes a level part two wide, "0010" an item part
    // four wide.
    ASSERT_EQ(read.tender.breakdown.levels.size(), 2u);
    EXPECT_EQ(read.tender.breakdown.levels[0].length, 2);
    EXPECT_EQ(read.tender.breakdown.levels[1].type, tender::BreakdownLevel::Type::Item);
    EXPECT_EQ(read.tender.breakdown.levels[1].length, 4);
}

TEST(MappedSheetReader, TheSameTenderWhetherTheColumnsAreFoundOrGiven)
{
    // The headings stand in reverse order; row 2, "1" with a text, becomes a level, and "1.10"
    // stays apart from "1.1" because 10 and 1 differ.
    MemorySheet sheet{
        {"ME", "Menge", "Text", "OZ"},        {"", "", "Mauerwerk", "1"}, {"m2", "#12", "Wand 24 cm", "1.1"},
        {"m2", "#8", "Wand 11,5 cm", "1.10"}, {"St", "", "Sturz", "1.2"},
    };
    tender::Findings found;
    const sheet::MappedRead byHeadings = sheet::readMappedSheet(sheet, sheet::findColumns(sheet, found), found);
    tender::Findings given;
    const sheet::MappedRead asGiven =
        sheet::readMappedSheet(sheet, sheet::givenColumns(sheet, QStringLiteral("oz=D,kurztext=C,menge=B,einheit=A")), given);
    EXPECT_EQ(describe(byHeadings.tender), describe(asGiven.tender));
    EXPECT_EQ(describe(byHeadings.tender), (QStringList{
                                               "L 1 Mauerwerk",
                                               "  I 1.1 12 m2 \"Wand 24 cm\"",
                                               "  I 1.10 8 m2 \"Wand 11,5 cm\"",
                                               "  I 1.2 - St \"Sturz\"",
                                           }));
    // The item part is as wide as its widest number.
    EXPECT_EQ(byHeadings.tender.breakdown.levels.back().length, 2);
    // Found headings that each name one meaning give no finding.
    EXPECT_TRUE(found.empty());
}

TEST(MappedSheetReader, OrdinalNumbersAreTheSameByTheirPartsValues)
{
    // splitOrdinal cuts the number into its parts at the dots.
    const auto parts = [](const char* text) { return sheet::splitOrdinal(QString::fromLatin1(text)); };
    // Parts compare by value, so leading zeros do not matter: 1.10 and 01.0010 are the same.
    EXPECT_TRUE(sheet::sameOrdinal(parts("1.10"), parts("01.0010")));
    // A trailing dot and blanks around the dots are ignored.
    EXPECT_TRUE(sheet::sameOrdinal(parts("01.0010."), parts("1 . 10")));
    // Letters compare regardless of case, and "010" equals "10".
    EXPECT_TRUE(sheet::sameOrdinal(parts("A.10"), parts("a.010")));
    EXPECT_FALSE(sheet::sameOrdinal(parts("1.10"), parts("1.1")));
    // A different number of parts never matches.
    EXPECT_FALSE(sheet::sameOrdinal(parts("1.10"), parts("1.10.1")));
    // An empty part between two dots makes the whole split empty.
    EXPECT_TRUE(parts("1..2").isEmpty());
}
