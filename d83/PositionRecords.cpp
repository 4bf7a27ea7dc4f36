#include "d83/PositionRecords.h"

#include "d83/Fields.h"
#include "d83/Quantity.h"
#include "d83/RecordLine.h"
#include "d83/RunFindings.h"
#include "d83/TextBreak.h"
#include "d83/TextRecords.h"
#include "platform/CodePage.h"
#include "platform/TextChars.h"

#include <QHash>
#include <QRegularExpression>

namespace d83 {

QString positionKind(const QString& text)
{
    static const char* const kinds[] = {"NNN", "NEN", "NMN", "ANN", "GNN", "NNL"};
    const QString upper = asciiUpper(text);
    QString kind = QStringLiteral("NNN");
    // The last code of the list that occurs wins.
    for (const char* k : kinds) {
        if (upper.contains(QLatin1String(k)))
            kind = QLatin1String(k);
    }
    return kind;
}

QString withoutKindCode(const QString& text, const QString& kind)
{
    // Compiled once per code: the short text of every position passes here.
    static QHash<QString, QRegularExpression> words;
    auto word = words.constFind(kind);
    if (word == words.constEnd())
        word = words.insert(kind, QRegularExpression(QStringLiteral("(?<![A-Za-z0-9])%1(?![A-Za-z0-9])").arg(kind),
                                                     QRegularExpression::CaseInsensitiveOption));
    QString result = text;
    result.remove(*word);
    return result;
}

namespace {

constexpr int kShortTextWidth = 70;

// Columns 15-18 of the complete layout: for alternative and base positions
// column E when it holds one to four digits, zero-padded; otherwise blank.
QByteArray groupNumberField(WriterContext& ctx, const QString& kind)
{
    if (kind != QLatin1String("ANN") && kind != QLatin1String("GNN"))
        return QByteArray(4, ' ');
    const QString e = ctx.cell(4).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (digits.match(e).hasMatch())
        return e.rightJustified(4, QLatin1Char('0')).toLatin1();
    reportRow(ctx,
              e.isEmpty() ? QStringLiteral("Spalte E ist leer; die Nummer der %1-Position (Spalten 15-18) bleibt leer.").arg(kind)
                          : QStringLiteral("Spalte E („%1“) ist keine Nummer aus ein bis vier Ziffern; Spalten 15-18 bleiben leer.").arg(e),
              QStringLiteral("21"), ctx.state.record_number);
    return QByteArray(4, ' ');
}

// Digits after the decimal separator beyond the third that are not zero:
// the quantity is rounded.
bool roundedAway(const QString& quantity)
{
    const QString text = quantity.trimmed();
    const qsizetype decimal = text.indexOf(platform::regional().decimalSeparator);
    if (decimal < 0)
        return false;
    const QString fraction = text.mid(decimal + 1);
    for (qsizetype i = 3; i < fraction.size(); ++i) {
        if (fraction[i] != u'0')
            return true;
    }
    return false;
}

void reportCuts(WriterContext& ctx)
{
    const int line = ctx.state.record_number;
    QString oz = ctx.cell(0);
    oz.remove(QLatin1Char('.'));
    if (platform::charCount(oz) > 9)
        reportRow(ctx, QStringLiteral("Die Ordnungszahl „%1“ hat mehr als 9 Stellen; geschrieben sind die ersten 9.").arg(ctx.cell(0)),
                  QStringLiteral("21"), line);
    if (platform::charCount(ctx.cell(3)) > 4)
        reportRow(ctx, QStringLiteral("Die Einheit „%1“ ist länger als 4 Zeichen; geschrieben sind die ersten 4.").arg(ctx.cell(3)),
                  QStringLiteral("21"), line);
    if (roundedAway(ctx.cell(2)))
        reportRow(ctx, QStringLiteral("Die Menge „%1“ ist auf drei Nachkommastellen gerundet.").arg(ctx.cell(2).trimmed()),
                  QStringLiteral("21"), line);
    reportMissingCharacters(ctx, ctx.cell(3), QStringLiteral("21"), line);
}

// The position's text rows below it (columns A and C empty, as the long
// text takes them), joined by blanks.
QString longTextBelow(const WriterContext& ctx)
{
    QStringList texts;
    for (int row = ctx.state.csv_row + 1; row <= ctx.rows.rowCount(); ++row) {
        if (!ctx.rows.cell(0, row).isEmpty() || !ctx.rows.cell(2, row).isEmpty())
            break;
        const QString text = trimControls(ctx.rows.cell(1, row));
        if (!text.isEmpty() && !isLongTextSkipped(text))
            texts << text;
    }
    return texts.join(QLatin1Char(' '));
}

// Record 25 and, for a position without text rows, its short text as its
// long text.
void writeShortText(WriterContext& ctx, const QString& kind)
{
    RunState& st = ctx.state;
    const QString longText = longTextBelow(ctx);
    QStringList pieces = breakAtWords(withoutKindCode(ctx.cell(1), kind), kShortTextWidth);
    if (pieces.isEmpty())
        pieces = breakAtWords(longText, kShortTextWidth);
    QString shortText = pieces.isEmpty() ? QString() : pieces.front();
    if (shortText.isEmpty()) {
        shortText = QStringLiteral("Position %1").arg(ctx.cell(0));
        reportRow(ctx, QStringLiteral("Die Position hat keinen Text; als Kurztext steht „%1“.").arg(shortText), QStringLiteral("25"),
                  st.record_number);
    }
    reportMissingCharacters(ctx, shortText, QStringLiteral("25"), st.record_number);
    RecordLine("25").add(textField(shortText, kShortTextWidth)).blanks(2).writeTo(ctx.output, st.record_number);
    ++st.record_number;
    if (longText.isEmpty())
        LangText26(ctx, ANSI2ASCII(shortText));
}

} // namespace

void create21csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    st.note_pending = true;
    // A note block that had no text ends here without its record 20.
    st.note_record_owed = false;
    st.position_oz = make_posnr(ctx.cell(0));
    const QString kind = positionKind(ctx.cell(1));
    const QByteArray quantity = FormatMenge(ctx.cell(2)).left(11);
    const QByteArray unit = textField(ctx.cell(3), 4);
    const bool complete = ctx.layout == Layout::Complete;
    // Columns 15-18 carry column E for kind ANN, taken as it stands (classic).
    const QByteArray annex = complete                       ? groupNumberField(ctx, kind)
                             : kind == QLatin1String("ANN") ? plainField(ctx.cell(4), 4)
                                                            : QByteArray(4, ' ');
    reportCuts(ctx);
    RecordLine("21")
        .add(plainField(st.position_oz, 9))
        .add(kind.toLatin1())
        .add(annex)
        .blanks(5)
        .add(quantity)
        .add(unit)
        .blanks(36)
        .writeTo(ctx.output, st.record_number);
    ++st.record_number;
    ++st.position_count;
    st.text_records = 0;
    if (complete)
        writeShortText(ctx, kind);
}

} // namespace d83
