// The scanner of the big workbook parts: tokens, entities, nesting, and
// data that arrives in several portions.

#include "excel/XmlScanner.h"
#include "excel/LoadFailure.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace excel {
namespace {

// Every token as a line: "<name a=v>" for starts (with the attributes
// asked for), "</name>" for ends, the text otherwise.
std::string scan(const QByteArray& xml, const std::vector<std::string>& attributes = {})
{
    QByteArray data = xml;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    XmlScanner scanner(buffer, QStringLiteral("test.xml"));
    std::string out;
    for (auto token = scanner.next(); token != XmlScanner::Token::EndOfDocument; token = scanner.next()) {
        if (token == XmlScanner::Token::StartElement) {
            out += "<" + std::string(scanner.name());
            for (const std::string& a : attributes)
                if (scanner.hasAttribute(a))
                    out += " " + a + "=" + std::string(scanner.attribute(a));
            out += ">";
        } else if (token == XmlScanner::Token::EndElement) {
            out += "</" + std::string(scanner.name()) + ">";
        } else {
            out += std::string(scanner.text());
        }
    }
    return out;
}

TEST(XmlScanner, TokensEntitiesAndPrefixes)
{
    EXPECT_EQ(scan("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c --><x:a r='1&amp;2' x:t=\"a>b\"><b/>T&lt;&#x41;&#66;&quot;"
                   "<![CDATA[<roh>&amp;]]></x:a>\n",
                   {"r", "t"}),
              "<a r=1&2 t=a>b><b></b>T<AB\"<roh>&amp;</a>");
    EXPECT_EQ(scan("<a>x\r\ny\rz</a>"), "<a>x\ny\nz</a>");
    EXPECT_EQ(scan("<a>\xC3\xA4&#xE4;&#8364;</a>"), "<a>\xC3\xA4\xC3\xA4\xE2\x82\xAC</a>");
}

TEST(XmlScanner, TextAndTagsAcrossPortions)
{
    const std::string longText(200000, 'x');
    const QByteArray xml = "<a><b attr=\"" + QByteArray(100000, 'y') + "\">" + QByteArray::fromStdString(longText) + "</b></a>";
    const std::string out = scan(xml, {"attr"});
    EXPECT_EQ(out, "<a><b attr=" + std::string(100000, 'y') + ">" + longText + "</b></a>");
}

// Each broken input with the offset of the byte its message must name:
// the byte where the fault is, the start of what is out of place, or the
// end of the data when it ends too early.
TEST(XmlScanner, MalformedInputNamesTheFaultyByte)
{
    const QByteArray manyTags = "<a>" + QByteArray("<b/>").repeated(20000);
    const struct {
        QByteArray xml;
        long long offset;
    } cases[] = {
        {"<a><b></a></b>", 6},     // the unexpected end tag
        {"<a>", 3},                // the end of the data
        {"<a x=1></a>", 5},        // the value without quotes
        {"<a x=\"1></a>", 12},     // the tag never ends
        {"<a>&unbekannt;</a>", 3}, // the '&' of the reference
        {"<a>xy&unbekannt;</a>", 5},
        {"<a>1&#0;</a>", 4},
        {"<a>ab&#xD800;</a>", 5},
        {"<a>abc&#99999999;</a>", 6},
        {"<a>x&#12a;</a>", 4},
        {"<a>x&amp</a>", 4},      // no ';' before the tag
        {"<a b=\"x&bad;\"/>", 7}, // inside an attribute value
        {"<a><b c='1' d=\"&#x;\"/></a>", 15},
        {"\xEF\xBB\xBF<a>&x;</a>", 6},                           // the byte-order mark counts
        {"<a>" + QByteArray(100000, 'x') + "&bad;</a>", 100003}, // beyond the first portion
        {manyTags + "&bad;</a>", 80003},                         // after earlier portions were dropped
        {manyTags + "<c d=1/></a>", 80008},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", 22},
        {"</a>", 0},
        {"  text<a/>", 2}, // the first byte of the stray text
        {"<a></a>x", 7},
        {"<a>x</a><![CDATA[y]]>", 8},
        {"<a><!-- offen", 13},
        {"<a b", 4},
        {"<>", 1},            // where the name should be
        {"<a><b/x></a>", 5},  // the '/'
        {"<a x></a>", 3},     // the attribute without value
        {"<a><b<c/></a>", 5}, // the '<' inside a tag
        {"\xFF\xFE<", 0},
        {QByteArray("<a>").repeated(100000), 768}, // the first tag too deep
    };
    for (const auto& c : cases) {
        const std::string shown = c.xml.left(60).toStdString();
        try {
            scan(c.xml);
            ADD_FAILURE() << "accepted: " << shown;
        } catch (const LoadFailure& failure) {
            EXPECT_EQ(failure.reason(), LoadFailure::Reason::Damaged) << shown;
            EXPECT_TRUE(failure.detail().contains(QStringLiteral("test.xml"))) << shown;
            EXPECT_TRUE(failure.detail().contains(QStringLiteral("(Byte %1:").arg(c.offset)))
                << shown << " -> " << failure.detail().toStdString();
        }
    }
    // The usual depth is fine.
    EXPECT_EQ(scan(QByteArray("<a>").repeated(20) + QByteArray("</a>").repeated(20)).size(), 140u);
}

} // namespace
} // namespace excel
