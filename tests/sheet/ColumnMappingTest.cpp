/*
 * Tests how findColumns finds the heading row within the first 30 rows and maps whole heading
 * cells to column meanings. When two columns claim one meaning, the leftmost wins and a finding is
 * added. A sheet without an ordinal or text heading raises EColumnLayout rather than being guessed
 * at. givenColumns takes an explicit "meaning=letter" list. columnLetters and columnFromLetters
 * are checked both ways up to column XFD.
 */
#include "MemorySheet.h"

#include "sheet/ColumnLetters.h"
#include "sheet/ColumnMapping.h"

#include <gtest/gtest.h>

using sheet::ColumnMeaning;

namespace {

// Lists "key=letter" pairs in the order of kAllMeanings and skips meanings whose column is 0.
// Expected strings therefore follow that fixed order, not the column order: the first case starts
// with oz=C.
QString mapped(const sheet::ColumnMapping& mapping)
{
    QStringList out;
    for (ColumnMeaning meaning : sheet::kAllMeanings) {
        if (mapping.column(meaning))
            out << sheet::meaningKey(meaning) + QLatin1Char('=') + sheet::columnLetters(mapping.column(meaning));
    }
    return out.join(QLatin1Char(','));
}

} // namespace

TEST(ColumnMapping, FindsTheHeadingRowAndItsColumns)
{
    struct Case {
        const char* name;
        MemorySheet sheet;
        int headingRow;
        const char* columns;
    };
    // Each case gives the rows from row 1, the expected heading row and the mapping. In case one,
    // the letterhead and the empty row 3 are passed over. In case three, "Mengenermittlung" and
    // "Positionstext" match nothing because only whole cells count, so "Text" gives kurztext. In
    // case four, row 2 names four meanings against row 1's two, so it wins.
    const Case cases[] = {
        {"below a letterhead, in another order",
         MemorySheet{{"Baufirma Muster GmbH"},
                     {"Leistungsverzeichnis Rohbau", "", "Datum:"},
                     {},
                     {"Menge", "ME", "Pos.", "Bezeichnung", "EP", "GP"}},
         4, "oz=C,kurztext=D,menge=A,einheit=B,ep=E,gp=F"},
        {"case, accents, blanks, trailing colon and period",
         MemorySheet{{"  pos.-nr.  ", "LEISTUNGSBESCHREIBUNG:", "Langtext", "anz.", "Einh", "Einzelpreis", "Gesamtbetrag", "AP/BP"}}, 1,
         "oz=A,kurztext=B,langtext=C,menge=D,einheit=E,ep=F,gp=G,art=H"},
        {"whole cells only: Mengenermittlung, Positionstext name nothing",
         MemorySheet{{"Nr.", "Positionstext", "Text", "Mengenermittlung", "Anzahl"}}, 1, "oz=A,kurztext=C,menge=E"},
        {"the row naming the most wins over an earlier one naming fewer",
         MemorySheet{{"Text", "Position"}, {"OZ", "Kurztext", "Menge", "Einheit"}}, 2, "oz=A,kurztext=B,menge=C,einheit=D"},
    };
    for (const Case& c : cases) {
        tender::Findings findings;
        const sheet::ColumnMapping mapping = sheet::findColumns(c.sheet, findings);
        EXPECT_EQ(mapping.headingRow, c.headingRow) << c.name;
        EXPECT_EQ(mapped(mapping), QString::fromUtf8(c.columns)) << c.name;
        // None of these sheets claims a meaning twice, so none of them may give a finding.
        EXPECT_TRUE(findings.empty()) << c.name;
    }
}

TEST(ColumnMapping, TheLeftmostOfTwoClaimsCountsWithAFinding)
{
    MemorySheet sheet{{"OZ", "Bezeichnung", "Menge", "Beschreibung"}};
    tender::Findings findings;
    const sheet::ColumnMapping mapping = sheet::findColumns(sheet, findings);
    // "Bezeichnung" in B and "Beschreibung" in D both mean Kurztext; column 2 (B) is read. The one
    // finding names both columns and the heading row 1.
    EXPECT_EQ(mapping.column(ColumnMeaning::ShortText), 2);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].text, QStringLiteral("Die Spalten B („Bezeichnung“) und D („Beschreibung“) nennen beide Kurztext; "
                                               "gelesen wird Spalte B"));
    EXPECT_EQ(findings[0].sheetRow, 1);
}

TEST(ColumnMapping, ASheetWithoutOrdinalOrTextColumnIsNotGuessedAt)
{
    MemorySheet noOrdinal{{"Bezeichnung", "Menge", "Einheit"}};
    tender::Findings findings;
    try {
        // Only "Bezeichnung", "Menge" and "Einheit" are there, so the ordinal heading is missing
        // and the message lists every heading looked for.
        sheet::findColumns(noOrdinal, findings);
        FAIL() << "guessed";
    } catch (const sheet::EColumnLayout& e) {
        EXPECT_EQ(e.text(), QStringLiteral("In den ersten 30 Zeilen der Tabelle steht keine Spaltenüberschrift für die Ordnungszahl "
                                           "(gesucht: OZ, Pos., Pos.-Nr., Position, Positionsnummer, Ordnungszahl, Nr., LV-Pos.). "
                                           "Bitte die Spalten angeben."));
    }
    MemorySheet noText{{"OZ", "Menge"}};
    // An ordinal without a text column is refused the same way.
    EXPECT_THROW(sheet::findColumns(noText, findings), sheet::EColumnLayout);
    // Headings below row 30 are not looked for.
    MemorySheet tooLow{};
    // Row 31 lies below the 30 rows searched by default, so these headings must not be found.
    tooLow.put(31, 1, QStringLiteral("OZ"));
    tooLow.put(31, 2, QStringLiteral("Text"));
    EXPECT_THROW(sheet::findColumns(tooLow, findings), sheet::EColumnLayout);
    // With 31 as the third argument, the same headings are found and Text lands in column B.
    EXPECT_EQ(sheet::findColumns(tooLow, findings, 31).column(ColumnMeaning::ShortText), 2);
}

TEST(ColumnMapping, GivenColumnsAreTakenAsGivenAndDescribed)
{
    MemorySheet sheet{{"Firma"}, {"Nr", "Was", "Wie viel"}};
    // Blanks around entries and upper or lower case in keys and letters are accepted; 2 is the
    // heading row whose texts are kept in headingTexts.
    const sheet::ColumnMapping mapping = sheet::givenColumns(sheet, QStringLiteral("oz=A, Kurztext=b,menge=C"), 2);
    EXPECT_EQ(mapped(mapping), QStringLiteral("oz=A,kurztext=B,menge=C"));
    EXPECT_EQ(sheet::describeMapping(mapping),
              QStringLiteral("Spalten: OZ = A, Kurztext = B, Menge = C (angegeben), Überschriften in Zeile 2"));
    EXPECT_EQ(mapping.headingTexts, (QStringList{QStringLiteral("Nr"), QStringLiteral("Was"), QStringLiteral("Wie viel")}));

    // Refused, in order: only an ordinal, only a text, the unknown key "text", a number as column,
    // two meanings on one column, and a column past XFD.
    const char* refused[] = {"oz=A", "kurztext=B", "oz=A,text=B", "oz=A,kurztext=1", "oz=A,kurztext=A", "oz=A,kurztext=XFE"};
    for (const char* given : refused)
        EXPECT_THROW(sheet::givenColumns(sheet, QString::fromLatin1(given)), sheet::EColumnLayout) << given;
}

TEST(ColumnLetters, BothWays)
{
    // Letters count in bijective base 26: 27 = 1·26+1 is AA, 703 = 676+26+1 is AAA, and 16384 =
    // 24·676+6·26+4 is XFD, the last column.
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, letters] : cases) {
        EXPECT_EQ(sheet::columnLetters(column), QString::fromLatin1(letters));
        EXPECT_EQ(sheet::columnFromLetters(QString::fromLatin1(letters).toLower()), column);
    }
    // XFE would be 16385, past the last column, and "A1" holds a digit; both give 0.
    EXPECT_EQ(sheet::columnFromLetters(QStringLiteral("XFE")), 0);
    EXPECT_EQ(sheet::columnFromLetters(QStringLiteral("A1")), 0);
}
