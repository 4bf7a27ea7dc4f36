// The scanner of the big workbook parts: tokens, entities, nesting, and
// data that arrives in several portions.

#include "excel/LoadFailure.h"
#include "excel/XmlScanner.h"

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

TEST(XmlScanner, MalformedInputIsDamage)
{
    const char* cases[] = {
        "<a><b></a></b>",
        "<a>",
        "<a x=1></a>",
        "<a x=\"1></a>",
        "<a>&unbekannt;</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>&#99999999;</a>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "</a>",
        "text<a/>",
        "<a><!-- offen",
        "<a b",
        "<>",
    };
    for (const char* xml : cases) {
        try {
            scan(xml);
            ADD_FAILURE() << "accepted: " << xml;
        } catch (const LoadFailure& failure) {
            EXPECT_EQ(failure.reason(), LoadFailure::Reason::Damaged) << xml;
            EXPECT_TRUE(failure.detail().contains(QStringLiteral("test.xml"))) << xml;
        }
    }
    // Nesting deep enough to eat memory is refused; the usual depth is fine.
    EXPECT_THROW(scan(QByteArray("<a>").repeated(100000)), LoadFailure);
    EXPECT_EQ(scan(QByteArray("<a>").repeated(20) + QByteArray("</a>").repeated(20)).size(), 140u);
}

}  // namespace
}  // namespace excel
