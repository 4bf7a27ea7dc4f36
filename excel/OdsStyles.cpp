/*
 * Reduces the style parts of an OpenDocument spreadsheet to three lookups: data style name to
 * NumberFormatKind, cell style name to its data style and parent, and the set of table styles that
 * hide their table. readContainer fills them, turning each number style into a format code with
 * readOdsNumberStyleCode and classifying that code with customFormatKind. kindOf then follows a
 * cell style's parent chain to the first data style. Entries are assigned by name, so a container
 * read later overrides one read earlier.
 */
#include "excel/OdsStyles.h"

#include <algorithm>
#include <charconv>

namespace excel {
namespace {

// Style chains are short; a longer one is a loop.
constexpr int kMaxStyleChain = 32;
// Upper bound for digit counts taken from attributes, so a huge decimal-places cannot build an
// enormous code.
constexpr int kMaxDigits = 30;

// A missing or non-numeric attribute gives the fallback unclamped; a parsed value is clamped to
// 0..30, e.g. decimal-places="-2" gives 0 and "99" gives 30.
int intAttribute(const XmlScanner& scanner, std::string_view name, int fallback)
{
    const std::string_view text = scanner.attribute(name);
    int value = fallback;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return fallback;
    return std::clamp(value, 0, kMaxDigits);
}

bool isLong(const XmlScanner& scanner)
{
    return scanner.attribute("style") == "long";
}

// Every character of a literal escaped, so that none counts as a part.
QString literal(const std::string& text)
{
    QString out;
    for (const QChar c : QString::fromUtf8(text.data(), qsizetype(text.size()))) {
        // A backslash goes before each character, e.g. kg becomes \k\g.
        out.append(u'\\');
        out.append(c);
    }
    return out;
}

QString numberCode(const XmlScanner& scanner)
{
    // Example: grouping="true", min-integer-digits="1" and decimal-places="2" build "#,##0.00";
    // with none of these attributes the code is "0".
    const int integers = std::max(1, intAttribute(scanner, "min-integer-digits", 1));
    QString code = scanner.attribute("grouping") == "true" ? QStringLiteral("#,##") : QString();
    code += QString(integers, u'0');
    if (const int decimals = intAttribute(scanner, "decimal-places", 0); decimals > 0)
        code += u'.' + QString(decimals, u'0');
    return code;
}

// The code of one child of a number style; empty when the child has no
// part in the code. The child's start element was just read.
QString childCode(XmlScanner& scanner, std::string_view name)
{
    if (name == "number")
        return numberCode(scanner);
    if (name == "scientific-number")
        return numberCode(scanner) + QStringLiteral("E+00");
    if (name == "fraction")
        return QStringLiteral("# ?/?");
    if (name == "day")
        return isLong(scanner) ? QStringLiteral("DD") : QStringLiteral("D");
    if (name == "day-of-week")
        return isLong(scanner) ? QStringLiteral("DDDD") : QStringLiteral("DDD");
    if (name == "month") {
        const bool textual = scanner.attribute("textual") == "true";
        return textual ? (isLong(scanner) ? QStringLiteral("MMMM") : QStringLiteral("MMM"))
                       : (isLong(scanner) ? QStringLiteral("MM") : QStringLiteral("M"));
    }
    if (name == "year")
        return isLong(scanner) ? QStringLiteral("YYYY") : QStringLiteral("YY");
    if (name == "hours")
        return isLong(scanner) ? QStringLiteral("HH") : QStringLiteral("H");
    if (name == "minutes")
        return isLong(scanner) ? QStringLiteral("MM") : QStringLiteral("M");
    if (name == "seconds") {
        QString code = isLong(scanner) ? QStringLiteral("SS") : QStringLiteral("S");
        if (const int decimals = intAttribute(scanner, "decimal-places", 0); decimals > 0)
            code += u'.' + QString(decimals, u'0');
        return code;
    }
    if (name == "am-pm")
        return QStringLiteral("AM/PM");
    if (name == "boolean")
        return QStringLiteral("General");
    if (name == "text-content")
        return QStringLiteral("@");
    // Unknown children add nothing to the code.
    return {};
}

} // namespace

QString readOdsNumberStyleCode(XmlScanner& scanner)
{
    QString code;
    // Text and currency-symbol children are taken whole through elementText; every other child is
    // coded from its start element's attributes and then skipped.
    scanner.walkChildren([&](std::string_view name) {
        if (name == "text" || name == "currency-symbol") {
            code += literal(scanner.elementText());
        } else {
            code += childCode(scanner, name);
            scanner.skipElement();
        }
        return XmlScanner::Child::Consumed;
    });
    return code;
}

void OdsStyles::readDataStyle(XmlScanner& scanner, std::string_view element)
{
    std::string name(scanner.attribute("name"));
    // A date style whose code classifies as a plain number is still stored as Date, because the
    // element says date; other kinds its code yields are kept.
    const NumberFormatKind kind = customFormatKind(readOdsNumberStyleCode(scanner));
    if (element == "date-style")
        dataStyles_[std::move(name)] = kind == NumberFormatKind::Number ? NumberFormatKind::Date : kind;
    else if (element == "time-style")
        dataStyles_[std::move(name)] = NumberFormatKind::Time; // hours, minutes and seconds only
    else
        dataStyles_[std::move(name)] = kind;
}

void OdsStyles::readContainer(XmlScanner& scanner)
{
    scanner.walkChildren([&](std::string_view name) {
        if (name == "number-style" || name == "percentage-style" || name == "currency-style" || name == "date-style" ||
            name == "time-style" || name == "boolean-style" || name == "text-style") {
            readDataStyle(scanner, std::string(name));
        } else if (name == "style" && scanner.attribute("family") == "table-cell") {
            // A missing data-style-name or parent-style-name becomes an empty string, which kindOf
            // treats as no data style and as the end of the chain.
            CellStyle style{std::string(scanner.attribute("data-style-name")), std::string(scanner.attribute("parent-style-name"))};
            cellStyles_[std::string(scanner.attribute("name"))] = std::move(style);
            scanner.skipElement();
        } else if (name == "style" && scanner.attribute("family") == "table") {
            const std::string styleName(scanner.attribute("name"));
            bool hidden = false;
            // A table style counts as hiding when any table-properties child has display="false";
            // every child is skipped.
            scanner.walkChildren([&](std::string_view child) {
                if (child == "table-properties" && scanner.attribute("display") == "false")
                    hidden = true;
                scanner.skipElement();
                return XmlScanner::Child::Consumed;
            });
            // Erasing on a visible definition lets a later style of the same name undo an earlier
            // hiding one.
            if (hidden)
                hiddenTableStyles_.insert(styleName);
            else
                hiddenTableStyles_.erase(styleName);
        } else {
            scanner.skipElement();
        }
        return XmlScanner::Child::Consumed;
    });
}

bool OdsStyles::hidesTable(std::string_view tableStyle) const
{
    return hiddenTableStyles_.find(tableStyle) != hiddenTableStyles_.end();
}

std::optional<NumberFormatKind> OdsStyles::kindOf(std::string_view cellStyle) const
{
    // The first style in the chain with a data style decides, even when that data style is
    // unknown, which gives nothing instead of asking the parent. A loop such as A to B to A ends
    // after 32 steps with nothing.
    for (int i = 0; i < kMaxStyleChain && !cellStyle.empty(); ++i) {
        const auto style = cellStyles_.find(cellStyle);
        if (style == cellStyles_.end())
            return std::nullopt;
        if (!style->second.dataStyle.empty()) {
            const auto data = dataStyles_.find(style->second.dataStyle);
            if (data == dataStyles_.end())
                return std::nullopt;
            return data->second;
        }
        cellStyle = style->second.parent;
    }
    return std::nullopt;
}

} // namespace excel
