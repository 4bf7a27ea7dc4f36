// The files rendered from the tenders of the renderers' tests as receiving
// programs see them: the GAEB DA XML documents pass the X83 check and,
// where VARNELO_GAEB_SCHEMA_DIR names the schema folder, the schema; the
// complete GAEB 90 file passes the strict reader's check with nothing but
// the empty title the tender has.

#include "check/RequestCheck.h"
#include "check/X83Check.h"
#include "d83/CompleteWriter.h"
#include "support/SchemaValidation.h"
#include "x83/SampleTender.h"
#include "x83/TenderWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace schematest {
namespace {

// The tender of the fitting test: items above the group level and beside
// categories, a group deeper than the breakdown, an ordinal part with an
// umlaut, an alternative without group number.
tender::Tender unfittingTender()
{
    using rendertest::sampleItem;
    using rendertest::sampleLevel;
    tender::Tender t = rendertest::sampleTender();
    t.boq = {};
    t.breakdown.levels = {{tender::BreakdownLevel::Type::Level, 2, false, {}}, {tender::BreakdownLevel::Type::Item, 4, false, {}}};
    t.boq.addItem(sampleItem("0010", "1", "m", "Lose", 3));
    tender::Level roof = sampleLevel("01", "Dach", 4);
    tender::Item alternative = sampleItem("01.0020", "1", "psch", "Wahl ohne Gruppe", 6);
    alternative.choice = tender::Choice::Alternative;
    roof.addItem(alternative);
    tender::Level deeper = sampleLevel("02", "Tiefer", 7);
    deeper.addItem(sampleItem("01.02.0030", "4", "St", "Gaube", 8));
    roof.addLevel(deeper);
    t.boq.addLevel(roof);
    tender::Level umlaut = sampleLevel("Ä1", "Umlaut", 9);
    umlaut.addItem(sampleItem("Ä1.0010", "2.0005", "t", "Ziegel", 10));
    t.boq.addLevel(umlaut);
    return t;
}

QByteArray xmlOf(const tender::Tender& t)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    x83::writeTender(t, buffer);
    return buffer.data();
}

std::string describe(const tender::Findings& findings)
{
    QStringList lines;
    for (const tender::Finding& f : findings)
        lines << QStringLiteral("%1 %2: %3").arg(f.fileLine).arg(f.recordType, f.text);
    return lines.join(QLatin1Char('\n')).toStdString();
}

// (The fitted document is left out here: the item part joined with "_"
// is longer than the breakdown allows, which the check rightly names.)
TEST(RenderedTenderTest, DocumentPassesTheX83Check)
{
    const tender::Findings findings = check::checkX83Bytes(xmlOf(rendertest::sampleTender()));
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

TEST(RenderedTenderTest, DocumentsFollowTheSchema)
{
    if (schemaFolder().isEmpty())
        GTEST_SKIP() << "VARNELO_GAEB_SCHEMA_DIR is not set: name the folder holding GAEB_DA_XML_83_3.3_2021-05.xsd and "
                        "GAEB_DA_XML_Lib_3.3_2021-05.xsd to validate the rendered X83 documents";
    for (const tender::Tender& t : {rendertest::sampleTender(), unfittingTender()})
        EXPECT_EQ(validationProblems(requestSchema(schemaFolder()), xmlOf(t)), QString());
}

class Lines : public d83::LineSink {
public:
    QByteArray bytes;
    void writeLine(QByteArrayView line) override { bytes += line.toByteArray() + "\r\n"; }
};

TEST(RenderedTenderTest, CompleteLayoutPassesTheStrictCheck)
{
    Lines file;
    d83::writeComplete(rendertest::sampleTender(), file);
    // Only the group the tender gives no title, which the writer told too.
    const tender::Findings findings = check::checkRequestBytes(file.bytes);
    EXPECT_EQ(describe(findings), "37 12: Titel der Gruppe ist leer");
    EXPECT_FALSE(check::hasError(findings));
}

} // namespace
} // namespace schematest
