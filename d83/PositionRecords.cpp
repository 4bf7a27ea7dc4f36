/*
 * Builds record 21 for the row at csv_row: the OZ from the classic ordinals, the kind code found
 * in column B, the quantity from column C through FormatMenge and the unit from column D.
 * reportCuts warns of what the fields cut or round before the line is written. An invalid quantity
 * throws before either step, so then nothing is reported, written or counted.
 */
#include "d83/PositionRecords.h"

#include "d83/Fields.h"
#include "d83/Quantity.h"
#include "d83/RecordLine.h"
#include "d83/RunFindings.h"
#include "platform/CodePage.h"
#include "platform/TextChars.h"

namespace d83 {

QString positionKind(const QString& text)
{
    static const char* const kinds[] = {"NNN", "NEN", "NMN", "ANN", "GNN", "NNL"};
    const QString upper = asciiUpper(text);
    QString kind = QStringLiteral("NNN");
    // The last code of the list that occurs wins.
    for (const char* k : kinds) {
        // Checked in list order with the last hit kept: a text holding both NEN and ANN gives ANN.
        if (upper.contains(QLatin1String(k)))
            kind = QLatin1String(k);
    }
    return kind;
}

namespace {

// Digits after the decimal separator beyond the third that are not zero:
// the quantity is rounded.
bool roundedAway(const QString& quantity)
{
    const QString text = quantity.trimmed();
    const qsizetype decimal = text.indexOf(platform::regional().decimalSeparator);
    if (decimal < 0)
        return false;
    const QString fraction = text.mid(decimal + 1);
    // Skips the three decimals the field keeps: "1,2340" counts as not rounded, "1,2345" as
    // rounded.
    for (qsizetype i = 3; i < fraction.size(); ++i) {
        if (fraction[i] != u'0')
            return true;
    }
    return false;
}

void reportCuts(WriterContext& ctx)
{
    // The record number the record 21 is about to get.
    const int line = ctx.state.record_number;
    QString oz = ctx.cell(0);
    // Dots do not count towards the 9 places.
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

} // namespace

void create21csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    st.note_pending = true;
    st.position_oz = classicOz(st.ordinals, ctx.cell(0), false);
    const QString kind = positionKind(ctx.cell(1));
    const QByteArray quantity = FormatMenge(ctx.cell(2)).left(11);
    const QByteArray unit = textField(ctx.cell(3), 4);
    // Columns 15-18 carry column E for kind ANN, taken as it stands.
    const QByteArray annex = kind == QLatin1String("ANN") ? plainField(ctx.cell(4), 4) : QByteArray(4, ' ');
    reportCuts(ctx);
    // 2 + 9 + 3 + 4 + 5 + 11 + 4 + 36 makes 74 bytes; writeTo checks the full length with the
    // record number added.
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
}

} // namespace d83
