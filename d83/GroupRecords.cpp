/*
 * Writes the group records while the heading rows are walked. A heading row closes the open group
 * with record 31. When its title holds "LV-GRUPPE" in any letter case, it opens a new group with
 * record 11, followed at once by record 12. RunState carries the open group's OZ, the pending
 * title and the record number between calls. The first group found above the first position is
 * written on the first call that still holds it, and is then cleared.
 */
#include "d83/GroupRecords.h"

#include "d83/Fields.h"
#include "d83/RecordLine.h"
#include "d83/RunFindings.h"
#include "platform/CodePage.h"
#include "platform/TextChars.h"

namespace d83 {
namespace {

const QLatin1String kGroupWord("LV-GRUPPE");

bool namesGroup(const QString& title)
{
    return asciiUpper(title).contains(kGroupWord);
}

// The OZ is remembered as open so that the next heading closes it with record 31.
void writeGroupStart(WriterContext& ctx, const QString& oz)
{
    RunState& st = ctx.state;
    RecordLine("11").add(plainField(oz, 9)).add("N").blanks(62).writeTo(ctx.output, st.record_number);
    ++st.record_number;
    st.open_group_oz = oz;
    create12csv(ctx);
}

} // namespace

void create11csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    st.note_pending = true;
    st.group_title.clear();
    st.group_oz = classicOz(st.ordinals, ctx.cell(0), true);

    if (!st.open_group_oz.isEmpty()) {
        st.group_title = platform::leftChars(ctx.cell(1), 60);
        st.group_title_full = ctx.cell(1);
        st.group_sheet_row = sheetRowOf(ctx);
        RecordLine("31").add(plainField(st.open_group_oz, 9)).blanks(63).writeTo(ctx.output, st.record_number);
        ++st.record_number;
        st.open_group_oz.clear();
        if (namesGroup(st.group_title))
            writeGroupStart(ctx, st.group_oz);
    }

    // After the row itself is handled, the first group's title takes the place of the pending one.
    // Records 11 and 12 for it are written only if that title names a group and the open OZ
    // differs from this row's OZ.
    if (st.first_group_oz.isEmpty())
        return;
    st.group_title = platform::leftChars(st.first_group_title, 60);
    st.group_title_full = st.first_group_title_full;
    st.group_sheet_row = st.first_group_sheet_row;
    ++st.record_number;
    if (namesGroup(st.group_title) && st.open_group_oz != st.group_oz)
        writeGroupStart(ctx, st.first_group_oz);
    st.first_group_oz.clear();
    st.first_group_title.clear();
}

namespace {

constexpr int kClassicTitleWidth = 60;

QString withoutGroupWord(QString title)
{
    // The position is found in the upper-cased copy, which asciiUpper keeps the same length. Only
    // the first occurrence is removed: "LV-Gruppe Erdarbeiten" becomes " Erdarbeiten", and the
    // blank is trimmed later.
    const qsizetype at = asciiUpper(title).indexOf(kGroupWord);
    if (at >= 0)
        title.remove(at, kGroupWord.size());
    return title;
}

} // namespace

void create12csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    // The length check uses the full title, while the record receives the copy already cut to 60.
    if (platform::charCount(st.group_title_full) > kClassicTitleWidth)
        reportRow(ctx,
                  QStringLiteral("Der Gruppentitel ist länger als %1 Zeichen; geschrieben sind die ersten %1.").arg(kClassicTitleWidth),
                  QStringLiteral("12"), st.record_number, st.group_sheet_row);
    reportMissingCharacters(ctx, st.group_title, QStringLiteral("12"), st.record_number, st.group_sheet_row);
    const QString title = withoutGroupWord(st.group_title);
    QByteArray field;
    if (!title.isEmpty()) {
        field = ANSI2ASCII(trimControls(title)).left(72);
        // ANSI2ASCII's trailing NUL survives when the title is under 72 bytes. "Erdarbeiten" gives
        // 11 bytes plus the NUL, which becomes a blank before padding to 72.
        field.replace('\0', ' ');
    }
    field = field.leftJustified(72, ' ');
    RecordLine("12").add(field).writeTo(ctx.output, st.record_number);
    ++st.record_number;
    st.group_title.clear();
    st.group_title_full.clear();
}

} // namespace d83
