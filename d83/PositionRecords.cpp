#include "d83/PositionRecords.h"

#include "d83/Fields.h"
#include "d83/Quantity.h"
#include "d83/RecordLine.h"
#include "platform/CodePage.h"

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

void create21csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    st.note_pending = true;
    st.position_oz = make_posnr(ctx.cell(0));
    const QString kind = positionKind(ctx.cell(1));
    const QByteArray quantity = FormatMenge(ctx.cell(2)).left(11);
    const QByteArray unit = textField(ctx.cell(3), 4);
    // Columns 15-18 carry column E for kind ANN, taken as it stands.
    const QByteArray annex = kind == QLatin1String("ANN") ? plainField(ctx.cell(4), 4) : QByteArray(4, ' ');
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
