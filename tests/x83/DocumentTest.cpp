// The document built from sheet-like events and written as XML, compared
// canonically with a document written by hand.

#include "CanonicalXml.h"
#include "x83/BoQBuilder.h"
#include "x83/DocumentWriter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads a fixture from the directory set at build time by VARNELO_FIXTURES_DIR; a missing or
// unreadable file gives an empty array, which the test below stops on with ASSERT_FALSE.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(VARNELO_FIXTURES_DIR "/x83/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds an item with the given kind code and VAT fixed at 19.00; unit and outline go through
// fromUtf8 so literals such as m³ keep their characters, while code and quantity are read as
// Latin-1.
x83::Item item(const char* code, const char* quantity, const char* unit, const char* outline)
{
    x83::Item it;
    it.kind.code = QLatin1String(code);
    it.quantity = QLatin1String(quantity);
    it.unit = QString::fromUtf8(unit);
    it.vat = QStringLiteral("19.00");
    it.outline = QString::fromUtf8(outline);
    return it;
}

// Fixed header values, including a midnight time, so the written header can be compared with the
// fixture; the mask 1122PPPPI gives two group levels of two places, an item part of four and an
// index of one, as the mask test below expects.
x83::Document header()
{
    x83::Document doc;
    doc.date = QDate(2026, 3, 9);
    doc.time = QTime(0, 0);
    doc.progSystem = QStringLiteral("Varnelo");
    doc.progName = QStringLiteral("Varnelo 2.20.00");
    doc.projectLabel = QStringLiteral("Schulzentrum Nord – Neubau");
    doc.currencyCode = QStringLiteral("EUR");
    doc.currencyName = QStringLiteral("Euro");
    doc.clientName = QStringLiteral("Stadt Müllheim");
    doc.boqName = doc.boqLabel = QStringLiteral("Rohbau");
    doc.breakdown = x83::breakdownFromMask(QStringLiteral("1122PPPPI"));
    return doc;
}

TEST(DocumentTest, NestedGroupsKindsRemarksAndTextsAsWrittenByHand)
{
    x83::Document doc = header();
    x83::BoQBuilder boq(doc);
    boq.addRemarkParagraph(QStringLiteral("Vorbemerkung"));
    boq.addRemarkParagraph(QStringLiteral("Maße sind „vor Ort“ zu prüfen — €"));
    // An empty warning list means the heading fitted the breakdown.
    EXPECT_TRUE(boq.addHeading(QStringLiteral("01."), QStringLiteral("Erdarbeiten")).isEmpty());
    EXPECT_TRUE(boq.addHeading(QStringLiteral("01.02."), QStringLiteral("Aushub")).isEmpty());
    EXPECT_TRUE(boq.addItem(QStringLiteral("01.02.0010"), item("NNN", "12.500", "m³", "Oberboden abtragen")).isEmpty());
    // lastItemOrdinal reports the ordinal as the builder placed it, which the placement test
    // relies on to see completed ordinals.
    EXPECT_EQ(boq.lastItemOrdinal(), QStringLiteral("01.02.0010"));
    boq.addItemParagraph(QStringLiteral("Dicke 20 cm"));
    boq.addItemParagraph(QStringLiteral("Lagern auf der Baustelle"));
    boq.startRemark();
    boq.addRemarkParagraph(QStringLiteral("Hinweis zum Aushub"));
    // Base and alternative share alnGroup 1; only the alternative sets alnSerial.
    x83::Item base = item("GNN", "1.000", "psch", "Grundposition");
    base.alnGroup = QStringLiteral("1");
    x83::Item alternative = item("ANN", "1.000", "psch", "Wahlposition");
    alternative.alnGroup = QStringLiteral("1");
    alternative.alnSerial = 1;
    boq.addItem(QStringLiteral("01.02.0020"), base);
    boq.addItem(QStringLiteral("01.02.0030"), alternative);
    boq.addItem(QStringLiteral("01.02.0040"), item("NEN", "3.000", "Stk", "Bedarf ohne Gesamtbetrag"));
    boq.addItem(QStringLiteral("01.02.0050"), item("NMN", "3.000", "Stk", "Bedarf mit Gesamtbetrag"));
    boq.addItem(QStringLiteral("01.02.0060"), item("NNL", "1.000", "psch", "Baustelleneinrichtung"));

    const QByteArray expected = fixture("nested.x83");
    ASSERT_FALSE(expected.isEmpty());
    // The XML declaration is checked on the raw bytes because canonicalXml emits no event for it;
    // on a mismatch the written document is printed for comparison.
    const QByteArray written = x83::writeDocument(doc);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(x83test::canonicalXml(written), x83test::canonicalXml(expected)) << written.toStdString();
}

TEST(DocumentTest, BreakdownFollowsTheMask)
{
    using T = x83::BreakdownLevel::Type;
    const struct {
        const char* mask;
        std::vector<std::pair<T, int>> levels;
    } cases[] = {
        {"1122PPPPI", {{T::BoQLevel, 2}, {T::BoQLevel, 2}, {T::Item, 4}, {T::Index, 1}}},
        {"123PI0000", {{T::BoQLevel, 1}, {T::BoQLevel, 1}, {T::BoQLevel, 1}, {T::Item, 1}, {T::Index, 1}}},
        {"PPPPI0000", {{T::Item, 4}, {T::Index, 1}}},
        {"111222333", {{T::BoQLevel, 3}, {T::BoQLevel, 3}, {T::BoQLevel, 3}, {T::Item, 1}}},
        {"I00000000", {{T::Item, 1}, {T::Index, 1}}},
    };
    for (const auto& c : cases) {
        const x83::Breakdown b = x83::breakdownFromMask(QLatin1String(c.mask));
        std::vector<std::pair<T, int>> got;
        for (const auto& level : b.levels)
            got.emplace_back(level.type, level.length);
        EXPECT_EQ(got, c.levels) << c.mask;
    }
}

TEST(DocumentTest, OrdinalsThatDoNotFitTheBreakdownAreToldAndPlaced)
{
    x83::Document doc = header();
    x83::BoQBuilder boq(doc);
    // A group with no heading of its own is made, with a warning.
    const QStringList missingHeading = boq.addItem(QStringLiteral("02.01.0010"), item("NNN", "1.000", "m", "x"));
    // Exactly one warning, and it names the group that was created without a heading.
    ASSERT_EQ(missingHeading.size(), 1);
    EXPECT_TRUE(missingHeading.front().contains(QStringLiteral("02.01")));
    // An index part after the item part is the item's index.
    EXPECT_TRUE(boq.addItem(QStringLiteral("02.01.0010.a"), item("NNN", "1.000", "m", "x")).isEmpty());
    EXPECT_EQ(boq.lastItemOrdinal(), QStringLiteral("02.01.0010.a"));
    // Too few parts: placed in the group open where it stands, never
    // beside categories.
    const QStringList tooFew = boq.addItem(QStringLiteral("0020"), item("NNN", "1.000", "m", "x"));
    ASSERT_EQ(tooFew.size(), 1);
    // The warning quotes the open group in „…“, and the short ordinal is completed with that
    // group's parts, so 0020 becomes 02.01.0020.
    EXPECT_TRUE(tooFew.front().contains(QStringLiteral("„02.01“"))) << tooFew.front().toStdString();
    EXPECT_EQ(boq.lastItemOrdinal(), QStringLiteral("02.01.0020"));
    // Before any group, the places of the missing groups are zeros.
    x83::Document fresh = header();
    x83::BoQBuilder first(fresh);
    EXPECT_EQ(first.addItem(QStringLiteral("0010"), item("NNN", "1.000", "m", "x")).size(), 2); // too few parts, no heading
    // With no group open, each missing group level is filled with zeros of its length, two places
    // under this mask, so 0010 becomes 00.00.0010.
    EXPECT_EQ(first.lastItemOrdinal(), QStringLiteral("00.00.0010"));
    first.addItem(QStringLiteral("01.01.0010"), item("NNN", "1.000", "m", "x"));
    // The body itself must hold no items: the zero-filled item went into a group rather than
    // beside the categories.
    EXPECT_FALSE(fresh.body.holdsItems());
}

TEST(DocumentTest, BreakdownFollowsTheWholeFirstOrdinal)
{
    using T = x83::BreakdownLevel::Type;
    // In the expected levels, each part before the last is a group level as long as the part, and
    // the last part is the item part; spaces around the ordinal do not count, an index of one
    // follows except for the ordinal longer than nine places, and an empty ordinal gives an item
    // of one with an index.
    const struct {
        const char* ordinal;
        std::vector<std::pair<T, int>> levels;
    } cases[] = {
        {"01.02.0010", {{T::BoQLevel, 2}, {T::BoQLevel, 2}, {T::Item, 4}, {T::Index, 1}}},
        {" 1.10 ", {{T::BoQLevel, 1}, {T::Item, 2}, {T::Index, 1}}},
        {"0010", {{T::Item, 4}, {T::Index, 1}}},
        // Longer than the nine places of GAEB 90: nothing is cut, no index.
        {"01.02.03.0010", {{T::BoQLevel, 2}, {T::BoQLevel, 2}, {T::BoQLevel, 2}, {T::Item, 4}}},
        {"", {{T::Item, 1}, {T::Index, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<T, int>> got;
        for (const auto& level : x83::breakdownFromOrdinal(QLatin1String(c.ordinal)).levels)
            got.emplace_back(level.type, level.length);
        EXPECT_EQ(got, c.levels) << c.ordinal;
    }
}

} // namespace
