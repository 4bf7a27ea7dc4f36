/*
 * Reads the items of a request file back from the GAEB 90 complete layout and from GAEB DA XML
 * into ReadBackItem lists, then compares the two lists. readCompleteD83 walks the lines by record
 * type, keeping a stack of open group titles and two flags that say where records 12 and 26
 * belong. readX83 streams the XML, stacks the RNoPart and title of each open category, and fills
 * the current item from its child elements. sameItems compares the lists item by item after
 * passing the XML texts through code page 850 and cutting the short text to 70 characters.
 * describe renders items for failure messages.
 */
#include "ModelReadBack.h"

#include "platform/CodePage.h"

#include <QXmlStreamReader>

namespace clitest {
namespace {

// Columns are one-based and inclusive, as in the record rules: field(line, 3, 11) takes bytes 2 to
// 10, decodes them from code page 850 and trims the padding. A line shorter than the range gives a
// shorter or empty field.
QString field(const QByteArray& line, int from, int to)
{
    return platform::decode(platform::CodePage::Cp850, line.mid(from - 1, to - from + 1)).trimmed();
}

// "00000012500" (three implied decimals) as "12.500".
QString quantityOf(const QString& digits)
{
    // Expects at least three digits. For "00000012500", whole is "00000012", stripped to "12", and
    // the result is "12.500". For "00000000500" one zero stays, giving "0.500".
    QString whole = digits.left(digits.size() - 3);
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    return whole + QLatin1Char('.') + digits.right(3);
}

// The text as GAEB 90 holds it: through code page 850 and back.
QString asCp850(const QString& text)
{
    // Characters that code page 850 lacks do not survive this round trip, so the X83 texts are
    // reduced to what a GAEB 90 file can hold before they are compared.
    return platform::decode(platform::CodePage::Cp850, platform::toCp850(text));
}

// The first piece of at most `width` characters, broken at a blank.
QString firstPiece(const QString& text, int width)
{
    // Runs of blanks are collapsed first. lastIndexOf from index width finds the last blank at or
    // before it, so the piece ends at a word: width 5 on "ab cdefg" finds the blank at 2 and gives
    // "ab". With no blank, the text is cut hard at width.
    const QString simple = text.simplified();
    if (simple.size() <= width)
        return simple;
    const qsizetype blank = simple.lastIndexOf(QLatin1Char(' '), width);
    return blank > 0 ? simple.left(blank) : simple.left(width);
}

} // namespace

std::vector<ReadBackItem> readCompleteD83(const QByteArray& file)
{
    std::vector<ReadBackItem> items;
    QStringList titles;     // of the open groups
    bool titleOpen = false; // records 12 go to the last group
    bool inNote = false;    // records 26 after a record 20 are the note's
    // A trailing '\r' is chopped, so CRLF and LF files read the same. The record type is the first
    // two characters.
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray type = line.left(2);
        // A group start, an item or a group end closes a note, so records 26 after it count as
        // long text again.
        if (type == "11" || type == "21" || type == "31")
            inNote = false;
        // Each record 11 pushes an empty title, which the following records 12 fill, joined by a
        // blank.
        if (type == "11") {
            titles << QString();
            titleOpen = true;
        } else if (type == "12" && titleOpen) {
            QString& title = titles.back();
            const QString piece = field(line, 3, 42);
            title = title.isEmpty() ? piece : title + QLatin1Char(' ') + piece;
        } else if (type == "31") {
            if (!titles.isEmpty())
                titles.removeLast();
            titleOpen = false;
        } else if (type == "21") {
            titleOpen = false;
            ReadBackItem item;
            item.ordinal = field(line, 3, 11);
            item.kind = field(line, 12, 14);
            item.group = field(line, 15, 17).toInt();
            item.serial = field(line, 18, 18).toInt();
            item.quantity = quantityOf(field(line, 24, 34));
            item.unit = field(line, 35, 38);
            item.categories = titles;
            items.push_back(item);
        } else if (type == "25" && !items.empty()) {
            items.back().shortText = field(line, 3, 72);
        } else if (type == "26" && !items.empty() && !inNote) {
            QString& text = items.back().longText;
            const QString piece = field(line, 6, 60);
            text = text.isEmpty() ? piece : text + QLatin1Char(' ') + piece;
        } else if (type == "20") {
            inNote = true;
            titleOpen = false;
        }
    }
    return items;
}

std::vector<ReadBackItem> readX83(const QByteArray& document)
{
    std::vector<ReadBackItem> items;
    QStringList titles;
    QStringList parts;
    // parts and titles are pushed together on each BoQCtgy start tag and popped together on its
    // end tag, so an Item sees exactly its enclosing categories, outermost first.
    QXmlStreamReader xml(document);
    ReadBackItem* item = nullptr;
    QStringList paragraphs;
    bool inItem = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (name == QLatin1String("BoQCtgy")) {
                parts << xml.attributes().value(QLatin1String("RNoPart")).toString();
                titles << QString();
            } else if (name == QLatin1String("LblTx") && !inItem && !titles.isEmpty()) {
                titles.back() = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            } else if (name == QLatin1String("Item")) {
                inItem = true;
                items.push_back({});
                item = &items.back();
                // The category parts, the item part and its index are joined without points and
                // cut to nine places, like the GAEB 90 field. Parts "1", "1", "1" and item "10"
                // give "11110".
                QString ordinal = parts.join(QString()) + xml.attributes().value(QLatin1String("RNoPart")).toString() +
                                  xml.attributes().value(QLatin1String("RNoIndex")).toString();
                item->ordinal = ordinal.left(9);
                // The kind starts as NNN. Provis (WithTotal gives NMN, anything else NEN),
                // ALNSerNo and LumpSumItem overwrite it as they come, so the last of them in
                // document order decides.
                item->kind = QStringLiteral("NNN");
                item->categories = titles;
                paragraphs.clear();
            } else if (inItem && name == QLatin1String("Qty")) {
                item->quantity = xml.readElementText();
            } else if (inItem && name == QLatin1String("QU")) {
                item->unit = xml.readElementText();
            } else if (inItem && name == QLatin1String("Provis")) {
                item->kind = xml.readElementText() == QLatin1String("WithTotal") ? QStringLiteral("NMN") : QStringLiteral("NEN");
            } else if (inItem && name == QLatin1String("ALNGroupNo")) {
                item->group = xml.readElementText().toInt();
            } else if (inItem && name == QLatin1String("ALNSerNo")) {
                item->serial = xml.readElementText().toInt();
                item->kind = item->serial == 0 ? QStringLiteral("GNN") : QStringLiteral("ANN");
            } else if (inItem && name == QLatin1String("LumpSumItem")) {
                if (xml.readElementText() == QLatin1String("Yes"))
                    item->kind = QStringLiteral("NNL");
            } else if (inItem && name == QLatin1String("OutlineText")) {
                item->shortText = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            } else if (inItem && name == QLatin1String("DetailTxt")) {
                // One paragraph (p) a long-text entry.
                while (!(xml.isEndElement() && xml.name() == QLatin1String("DetailTxt")) && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == QLatin1String("p"))
                        paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                }
                item->longText = paragraphs.join(QLatin1Char(' '));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("BoQCtgy")) {
                parts.removeLast();
                titles.removeLast();
            } else if (xml.name() == QLatin1String("Item")) {
                inItem = false;
            }
        }
    }
    // Quantities as three decimals.
    for (ReadBackItem& i : items) {
        // Quantities are normalised like quantityOf's output: "5" becomes "5.000" and "12.5"
        // becomes "12.500". An empty quantity stays empty, and leftJustified does not cut, so more
        // than three decimals are kept.
        const qsizetype point = i.quantity.indexOf(QLatin1Char('.'));
        if (point < 0 && !i.quantity.isEmpty())
            i.quantity += QStringLiteral(".000");
        else if (point >= 0)
            i.quantity = i.quantity.left(point + 1) + i.quantity.mid(point + 1).leftJustified(3, QLatin1Char('0'));
    }
    return items;
}

std::string describe(const std::vector<ReadBackItem>& items)
{
    std::string text;
    // The first arg call fills %1 and %2, and each later call fills the lowest markers still open.
    // Each line reads: ordinal, kind, group/serial, quantity, unit | short text | long text |
    // titles joined by " / ".
    for (const ReadBackItem& i : items)
        text += QStringLiteral("%1 %2 %3/%4 %5 %6 | %7 | %8 | %9\n")
                    .arg(i.ordinal, i.kind)
                    .arg(i.group)
                    .arg(i.serial)
                    .arg(i.quantity, i.unit, i.shortText, i.longText, i.categories.join(QStringLiteral(" / ")))
                    .toStdString();
    return text;
}

::testing::AssertionResult sameItems(const std::vector<ReadBackItem>& d83, const std::vector<ReadBackItem>& x83)
{
    // A count mismatch reports both lists in full; otherwise the first differing item ends the
    // comparison.
    if (d83.size() != x83.size())
        return ::testing::AssertionFailure() << d83.size() << " items in the D83, " << x83.size() << " in the X83\nD83:\n"
                                             << describe(d83) << "X83:\n"
                                             << describe(x83);
    for (size_t n = 0; n < d83.size(); ++n) {
        const ReadBackItem& d = d83[n];
        const ReadBackItem& x = x83[n];
        QStringList titles;
        // Only the X83 titles pass through code page 850; the D83 titles are taken as they were
        // decoded.
        for (const QString& title : x.categories)
            titles << asCp850(title);
        // The D83 short text must be the X83 short text cut at a word to 70 characters. The D83
        // long text must be the X83 long text, or the X83 short text when the long text is empty,
        // through code page 850 and with blanks collapsed.
        const bool same = d.ordinal == x.ordinal && d.kind == x.kind && d.group == x.group && d.serial == x.serial &&
                          d.quantity == x.quantity && d.unit == asCp850(x.unit) && d.shortText == asCp850(firstPiece(x.shortText, 70)) &&
                          d.longText == asCp850(x.longText.isEmpty() ? x.shortText : x.longText).simplified() && d.categories == titles;
        if (!same)
            return ::testing::AssertionFailure() << "item " << n + 1 << " differs\nD83: " << describe({d}) << "X83: " << describe({x});
    }
    return ::testing::AssertionSuccess();
}

} // namespace clitest
