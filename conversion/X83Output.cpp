/*
 * Renders the tender as a GAEB DA XML document, one sheet row at a time. header() fills the
 * document's header from the entries. The heading, note, position and text calls then feed a
 * builder that nests categories, remarks and items, and trailer() writes the finished bytes under
 * the request file's name. The writer context supplies the row in hand, the run state and the row
 * cursor csv_row, which consumeRun advances. Each position is recorded in written_ so that
 * checkWritten can compare the file with it, and warnings go to the sheet row in hand or to the
 * row given.
 */
#include "conversion/X83Output.h"

#include "d83/Currency.h"
#include "d83/Fields.h"
#include "d83/HeaderRecords.h"
#include "d83/PositionRecords.h"
#include "d83/Quantity.h"
#include "d83/RunFindings.h"
#include "d83/TextRecords.h"
#include "platform/SafeFile.h"
#include "platform/TextChars.h"
#include "varnelo/Version.h"
#include "x83/DocumentWriter.h"

#include <QRegularExpression>

namespace conversion {
namespace {

// Label lengths the schema allows.
constexpr int kBoQNameLength = 20;
constexpr int kUnitLength = 4;
// Group numbers and serials of base and alternative positions.
constexpr int kLargestAlternativeGroup = 999;
constexpr int kLargestAlternativeSerial = 9;

QString withoutGroupWord(QString title)
{
    // The word is found without regard to ASCII case, and only its first occurrence has its nine
    // characters removed before the rest goes through trimControls.
    const qsizetype at = d83::asciiUpper(title).indexOf(QLatin1String("LV-GRUPPE"));
    if (at >= 0)
        title.remove(at, 9);
    return d83::trimControls(title);
}

// "00000012500" (three implied decimals) as "12.500".
QString decimalQuantity(const QByteArray& field)
{
    QString digits = QString::fromLatin1(field);
    // A whole part of only zeros keeps one of them: "00000000500" gives "0.500".
    QString whole = digits.left(digits.size() - 3);
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    return whole + QLatin1Char('.') + digits.right(3);
}

} // namespace

X83Output::X83Output(d83::WriterContext& ctx, QTime creationTime) : ctx_(ctx)
{
    document_.date = ctx.tender.run_date;
    document_.time = creationTime;
}

void X83Output::warn(const QStringList& texts, const QString& element, int sheetRow)
{
    for (const QString& text : texts)
        d83::reportRow(ctx_, text, element, 0, sheetRow);
}

void X83Output::header()
{
    // These run first; the breakdown at the end of this method is then taken from state.first_oz.
    d83::readFirstPosition(ctx_);
    d83::readFirstGroup(ctx_);
    const d83::TenderEntries& tender = ctx_.tender;
    document_.progSystem = QStringLiteral("Varnelo");
    document_.progName = QString::fromUtf8(varnelo::kProgramTitle);
    document_.projectLabel = tender.project_name;
    document_.clientName = tender.client_name;
    document_.boqLabel = tender.lv_info;
    // The name is cut to 20 characters while the label keeps the full text, with one warning when
    // the cut loses characters.
    document_.boqName = platform::leftChars(tender.lv_info, kBoQNameLength).trimmed();
    if (platform::charCount(tender.lv_info) > kBoQNameLength)
        warn({QStringLiteral("Die LV-Information ist als Name des Leistungsverzeichnisses länger als %1 Zeichen; dort stehen die ersten "
                             "%1, vollständig steht sie als Bezeichnung.")
                  .arg(kBoQNameLength)},
             QStringLiteral("Name"), 0);
    const d83::Currency currency = d83::currencyOf(tender.currency);
    static const QRegularExpression isoCode(QStringLiteral("^[A-Z]{3}$"));
    // Only a code of exactly three capital letters is written; for any other, neither the code nor
    // the name is set.
    if (isoCode.match(currency.code).hasMatch()) {
        document_.currencyCode = currency.code;
        document_.currencyName = currency.name;
    } else {
        warn({QStringLiteral("Die Währung „%1“ ist kein Code aus drei Buchstaben; das Dokument nennt keine Währung.").arg(tender.currency)},
             QStringLiteral("Cur"), 0);
    }
    document_.breakdown = x83::breakdownFromOrdinal(ctx_.state.first_oz);
}

void X83Output::leadingNoteStart()
{
    ctx_.state.note_pending = false;
    builder_.startRemark();
}

void X83Output::leadingNoteRow(const QString& columnB)
{
    const QString text = d83::trimControls(columnB);
    if (!text.isEmpty())
        builder_.addRemarkParagraph(text);
}

void X83Output::firstGroup()
{
    d83::RunState& st = ctx_.state;
    st.note_pending = true;
    // With a known sheet row, column A of that row supplies the ordinal; otherwise the stored
    // first_group_oz does.
    QString ordinal = st.first_group_oz;
    if (st.first_group_sheet_row > 0)
        ordinal = ctx_.sheet.cellText(st.first_group_sheet_row, 1);
    if (st.first_group_sheet_row > 0)
        addEnclosingHeadings(ordinal, st.first_group_sheet_row);
    const QString title = st.first_group_title_full.isEmpty() ? st.first_group_title : st.first_group_title_full;
    warn(builder_.addHeading(ordinal, withoutGroupWord(title)), QStringLiteral("BoQCtgy"), st.first_group_sheet_row);
    // Cleared so that the first group's values are not used a second time.
    st.first_group_oz.clear();
    st.first_group_title.clear();
}

void X83Output::addEnclosingHeadings(const QString& ordinal, int groupRow)
{
    // The first group may lie inside others ("01.02." under "01."): their
    // headings stand above it and give the enclosing categories their titles.
    const QStringList parts = x83::BoQBuilder::partsOf(ordinal);
    for (qsizetype depth = 1; depth < parts.size(); ++depth) {
        const QStringList enclosing = parts.mid(0, depth);
        // For each proper prefix of the ordinal's parts, the rows above are searched upward, down
        // to row 2, for the nearest one whose column A has exactly those parts and whose column B
        // contains LV-Gruppe; a prefix without such a row adds no heading.
        for (int row = groupRow - 1; row >= 2; --row) {
            const QString title = ctx_.sheet.cellText(row, 2);
            if (x83::BoQBuilder::partsOf(ctx_.sheet.cellText(row, 1)) == enclosing &&
                d83::asciiUpper(title).contains(QLatin1String("LV-GRUPPE"))) {
                warn(builder_.addHeading(ctx_.sheet.cellText(row, 1), withoutGroupWord(title)), QStringLiteral("BoQCtgy"), row);
                break;
            }
        }
    }
}

template <typename Belongs, typename Handle> void X83Output::consumeRun(Belongs belongs, Handle handle)
{
    d83::RunState& st = ctx_.state;
    // Rows are taken from the cursor on while `belongs` holds for columns A and C. csv_row ends on
    // the last row consumed, and if the cursor row itself fails, csv_row stays where it was.
    for (int row = st.csv_row; row <= ctx_.rows.rowCount(); ++row) {
        if (!belongs(ctx_.rows.cell(0, row), ctx_.rows.cell(2, row)))
            break;
        st.csv_row = row;
        handle(d83::trimControls(ctx_.rows.cell(1, row)));
        ctx_.feedback.showRow(row);
    }
}

void X83Output::noteRun(bool startsNote)
{
    if (startsNote) {
        ctx_.state.note_pending = false;
        builder_.startRemark();
    }
    // Rows belong to a note while column A is a note marker and column C is empty; a row with an
    // empty text is skipped without ending the note.
    consumeRun([](const QString& a, const QString& c) { return d83::isNoteMarker(a) && c.isEmpty(); },
               [this](const QString& text) {
                   if (!text.isEmpty())
                       builder_.addRemarkParagraph(text);
               });
}

void X83Output::heading()
{
    ctx_.state.note_pending = true;
    warn(builder_.addHeading(ctx_.cell(0), withoutGroupWord(ctx_.cell(1))), QStringLiteral("BoQCtgy"));
}

QString X83Output::alternativeGroup(const QString& kind)
{
    // For example, " 0012 " trims to "0012", passes and is written as "12"; "12345" fails the
    // pattern and "1000" exceeds 999, and each gives no group.
    const QString e = ctx_.cell(4).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(e).hasMatch()) {
        warn({QStringLiteral("Spalte E („%1“) ist keine Gruppennummer aus ein bis vier Ziffern; die %2-Position steht ohne Zuordnung.")
                  .arg(e, kind)},
             QStringLiteral("ALNGroupNo"));
        return QString();
    }
    if (e.toInt() > kLargestAlternativeGroup) {
        warn({QStringLiteral("Die Gruppennummer %1 in Spalte E ist größer als %2, die größte in GAEB DA XML; die %3-Position steht ohne "
                             "Zuordnung.")
                  .arg(e.toInt())
                  .arg(kLargestAlternativeGroup)
                  .arg(kind)},
             QStringLiteral("ALNGroupNo"));
        return QString();
    }
    return QString::number(e.toInt());
}

int X83Output::alternativeSerial(const x83::Item& item)
{
    if (item.kind.isBase())
        return 0;
    // Serials are counted per group number over the whole document; position() calls this only
    // with a group that is not empty.
    int& serials = alternativesInGroup_[item.alnGroup];
    if (serials >= kLargestAlternativeSerial) {
        warn({QStringLiteral("Die Gruppe %1 hat schon %2 Wahlpositionen, so viele, wie GAEB DA XML zählen kann; diese steht ohne "
                             "Zuordnung.")
                  .arg(item.alnGroup)
                  .arg(kLargestAlternativeSerial)},
             QStringLiteral("ALNSerNo"));
        // -1 tells position() to drop the group, so a group's tenth alternative stands without
        // assignment.
        return -1;
    }
    return ++serials;
}

void X83Output::position()
{
    d83::RunState& st = ctx_.state;
    st.note_pending = true;
    x83::Item item;
    item.kind.code = d83::positionKind(ctx_.cell(1));
    // The column is formatted as the GAEB 90 quantity field and read back with three implied
    // decimals, so the document holds the quantity that field would hold.
    item.quantity = decimalQuantity(d83::FormatMenge(ctx_.cell(2)));
    const QString unit = d83::trimControls(ctx_.cell(3));
    item.unit = platform::leftChars(unit, kUnitLength);
    if (platform::charCount(unit) > kUnitLength)
        warn({QStringLiteral("Die Einheit „%1“ ist länger als %2 Zeichen; geschrieben sind die ersten %2.").arg(unit).arg(kUnitLength)},
             QStringLiteral("QU"));
    // A VAT rate of 19 is written as "19.00".
    item.vat = QStringLiteral("%1.00").arg(ctx_.tender.vat_percent);
    // Only base and alternative positions carry a group; an invalid group number or exhausted
    // serials leave alnGroup empty.
    if (item.kind.isBase() || item.kind.isAlternative()) {
        item.alnGroup = alternativeGroup(item.kind.code);
        if (!item.alnGroup.isEmpty())
            item.alnSerial = alternativeSerial(item);
        if (item.alnSerial < 0)
            item.alnGroup.clear();
    }
    // As the short text of GAEB 90: the blanks the code leaves are one blank.
    item.outline = d83::withoutKindCode(ctx_.cell(1), item.kind.code).simplified();
    const QString ordinal = ctx_.cell(0);
    if (item.outline.isEmpty()) {
        // Stands only where the position has no long text either.
        item.outline = QStringLiteral("Position %1").arg(ordinal);
        item.outlineIsStandIn = true;
        // hasLongText looks ahead without moving the cursor, so the warning comes only when no
        // long text follows either.
        if (!hasLongText())
            warn({QStringLiteral("Die Position hat keinen Text; als Kurztext steht „%1“.").arg(item.outline)},
                 QStringLiteral("OutlineText"));
    }
    warn(builder_.addItem(ordinal, item), QStringLiteral("Item"));
    ++st.position_count;
    // Records the ordinal the builder reports for the item, not column A, together with quantity,
    // unit and sheet row, for checkWritten.
    written_.push_back({builder_.lastItemOrdinal(), item.quantity, item.unit, d83::sheetRowOf(ctx_)});
}

bool X83Output::hasLongText() const
{
    for (int row = ctx_.state.csv_row + 1; row <= ctx_.rows.rowCount(); ++row) {
        // The position's text rows are those after it with columns A and C empty; the first row
        // that is not one ends the search.
        if (!ctx_.rows.cell(0, row).isEmpty() || !ctx_.rows.cell(2, row).isEmpty())
            return false;
        const QString text = d83::trimControls(ctx_.rows.cell(1, row));
        if (!text.isEmpty() && !d83::isLongTextSkipped(text))
            return true;
    }
    return false;
}

void X83Output::positionTexts()
{
    consumeRun([](const QString& a, const QString& c) { return a.isEmpty() && c.isEmpty(); },
               [this](const QString& text) {
                   if (!text.isEmpty() && !d83::isLongTextSkipped(text))
                       builder_.addItemParagraph(text);
               });
}

QByteArray X83Output::documentBytes() const
{
    return x83::writeDocument(document_);
}

void X83Output::trailer()
{
    d83::D83File& file = ctx_.state.d83_file;
    const QString target = file.fileName();
    platform::SafeFile document;
    document.begin(target);
    // The whole document is serialised only here, from everything the builder gathered, and
    // written under the request file's name through platform::SafeFile.
    document.append(documentBytes());
    document.commit();
    // The chosen name now holds the document; the request file, through
    // which nothing was written, only held that name and is closed.
    file.close();
}

tender::Findings X83Output::checkWritten(const QString& path)
{
    // written_ gives the file check each position's ordinal, quantity, unit and sheet row, so its
    // findings can be tied back to rows.
    return check::checkX83File(path, &written_);
}

} // namespace conversion
