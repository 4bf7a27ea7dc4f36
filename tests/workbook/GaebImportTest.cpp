// The entries of step 3 taken from a GAEB file's header, fitted to their
// limits with a note for each fitting; the reader's findings one per kind.

#include "workbook/GaebImport.h"

#include <gtest/gtest.h>

namespace {

using tender::Decimal;

// firstRow is what the caller passes as the row of the first position. row is what entriesOf must
// set: the same value, or 8 when 0 was passed.
struct EntryCase {
    const char* name;
    tender::Header header;
    int firstRow;
    // Expected entries.
    const char* lvInfo;
    const char* currency;
    int vat;
    int row;
    QStringList notes;
};

// project and client are fixed, so that every case can check they pass through unchanged.
tender::Header header(const QString& lvInfo, const QString& code, const QString& currencyName, std::optional<Decimal> vat)
{
    tender::Header h;
    h.lvInfo = lvInfo;
    h.project = QStringLiteral("Sporthalle");
    h.client.name = QStringLiteral("Landkreis");
    h.currencyCode = code;
    h.currencyName = currencyName;
    h.vatPercent = vat;
    return h;
}

TEST(GaebEntries, TakenFromTheHeaderAndFitted)
{
    const QString fortyFive = QStringLiteral("Leistungsverzeichnis Dachabdichtung Halle 1+2");
    // Each case shows one rule. A currency code wins over the name, and an empty code falls back
    // to the name. An LV name over 40 characters is cut to its first 40, and a line break becomes
    // a blank. A currency of more than 4 characters becomes Euro. A rate that is missing or not a
    // whole number from 0 to 30 becomes 19. firstRow 0 means the file has no position, and the row
    // becomes 8. The notes are compared in order.
    const EntryCase cases[] = {
        {"as given",
         header(QStringLiteral("Dach"), QStringLiteral("EUR"), QStringLiteral("Euro"), Decimal::fromInt(19)),
         9,
         "Dach",
         "EUR",
         19,
         9,
         {}},
        {"a name where no code",
         header(QStringLiteral("Dach"), QString(), QStringLiteral("Euro"), Decimal::fromInt(7)),
         8,
         "Dach",
         "Euro",
         7,
         8,
         {}},
        {"too long, a line break, a rate of 7.5, no position",
         header(fortyFive, QString(), QStringLiteral("Schweizer Franken"), *Decimal::parse(u"7.5")),
         0,
         "Leistungsverzeichnis Dachabdichtung Hall",
         "Euro",
         19,
         8,
         {QStringLiteral("Die LV-Bezeichnung der Datei ist länger als 40 Zeichen; übernommen sind die ersten 40."),
          QStringLiteral("Die Währung der Datei („Schweizer Franken“) hat mehr als 4 Zeichen; eingesetzt ist Euro."),
          QStringLiteral("Der Mehrwertsteuersatz der Datei (7,5 %) ist keine ganze Zahl von 0 bis 30; eingesetzt ist 19."),
          QStringLiteral("Die Datei enthält keine Position.")}},
        {"no rate",
         header(QStringLiteral("Zeile\neins"), QStringLiteral("CHF"), QString(), std::nullopt),
         12,
         "Zeile eins",
         "CHF",
         19,
         12,
         {QStringLiteral("Die Datei nennt keinen Mehrwertsteuersatz; eingesetzt ist 19.")}},
    };
    for (const EntryCase& c : cases) {
        // Names the case in every failure reported below.
        SCOPED_TRACE(c.name);
        const workbook::GaebEntries got = workbook::entriesOf(c.header, c.firstRow);
        EXPECT_EQ(got.entries.lv_info, QString::fromUtf8(c.lvInfo));
        EXPECT_EQ(got.entries.project_name, QStringLiteral("Sporthalle"));
        EXPECT_EQ(got.entries.client_name, QStringLiteral("Landkreis"));
        EXPECT_EQ(got.entries.currency, QString::fromUtf8(c.currency));
        EXPECT_EQ(got.entries.vat_percent, c.vat);
        EXPECT_EQ(got.entries.oz_start_row, c.row);
        EXPECT_EQ(got.notes, c.notes);
    }
}

TEST(GaebFindings, OnePerKindWithItsCount)
{
    // Builds a finding with only the fields summarised reads: rule, text and file line.
    const auto finding = [](const char* rule, const char* text, int line) {
        tender::Finding f;
        f.rule = QString::fromUtf8(rule);
        f.text = QString::fromUtf8(text);
        f.fileLine = line;
        return f;
    };
    const tender::Findings read = {
        finding("bild", "Ein Bild wird nicht übernommen.", 12),
        finding("fett", "Fettschrift wird nicht übernommen.", 14),
        finding("bild", "Ein Bild wird nicht übernommen.", 30),
        finding("bild", "Ein Bild wird nicht übernommen.", 41),
    };
    // One finding per kind, in order of first appearance, with the file line of the first. A count
    // is appended only when the kind occurs more than once, so the single bold finding keeps its
    // text as it is.
    const tender::Findings summed = workbook::summarised(read);
    ASSERT_EQ(summed.size(), 2u);
    EXPECT_EQ(summed[0].text, QStringLiteral("Ein Bild wird nicht übernommen. (3-mal)"));
    EXPECT_EQ(summed[0].fileLine, 12);
    EXPECT_EQ(summed[1].text, QStringLiteral("Fettschrift wird nicht übernommen."));
    EXPECT_EQ(summed[1].fileLine, 14);
}

} // namespace
