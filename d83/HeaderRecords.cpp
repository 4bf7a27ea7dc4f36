/*
 * Writes the opening records 00 to 03 at the fixed record numbers 1 to 4, and the closing record
 * 99 at whatever record number the run has reached. Before record 00, the first position's OZ is
 * read from the sheet to derive the mask, unless the breakdown has widened it. After record 00,
 * the rows above that position are searched for the first group heading, whose fields create11csv
 * later uses.
 */
#include "d83/HeaderRecords.h"

#include "d83/Currency.h"
#include "d83/Fields.h"
#include "d83/RecordLine.h"
#include "d83/RunFindings.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/TextChars.h"

namespace d83 {
namespace {

void findFirstGroup(WriterContext& ctx)
{
    RunState& st = ctx.state;
    // The search runs upward from the row just above the first position to row 2, so the nearest
    // heading wins. It needs the group word in column 2 and a non-empty OZ in column 1.
    for (int n = ctx.tender.oz_start_row - 1; n >= 2; --n) {
        const QString fullTitle = ctx.sheet.cellText(n, 2);
        const QString title = platform::leftChars(fullTitle, 60);
        const QString oz = ctx.sheet.cellText(n, 1);
        if (asciiUpper(title).contains(QLatin1String("LV-GRUPPE")) && !oz.isEmpty()) {
            st.first_group_title = title;
            st.first_group_title_full = fullTitle;
            st.first_group_sheet_row = n;
            st.first_group_oz = classicOz(st.ordinals, oz, true);
            return;
        }
    }
}

} // namespace

void readFirstPosition(WriterContext& ctx)
{
    RunState& st = ctx.state;
    st.first_group_oz.clear();
    st.first_group_title.clear();
    st.first_group_title_full.clear();
    st.first_group_sheet_row = 0;
    st.first_oz = ctx.sheet.cellText(ctx.tender.oz_start_row, 1);
}

void readFirstGroup(WriterContext& ctx)
{
    RunState& st = ctx.state;
    // Any std::exception leaves the run without a first group and is shown instead of ending the
    // run.
    try {
        findFirstGroup(ctx);
    } catch (const std::exception& e) {
        st.first_group_oz.clear();
        st.first_group_title.clear();
        ctx.feedback.showMessage(platform::report(QStringLiteral("Fehler bei der Ermittlung der 1. LV-Gruppe"), e));
    }
}

void create0csv(WriterContext& ctx)
{
    readFirstPosition(ctx);
    const RunState& st = ctx.state;
    // The record type and its fields fill exactly 74 columns: 2 + 8 + 2 + 1 + 49 + 9 + 2 + 1.
    RecordLine("00")
        .blanks(8)
        .add("83")
        .add("L")
        .blanks(49)
        .add(platform::toCp1252(st.ordinals.widened ? st.ordinals.mask : oz_schema(st.first_oz)))
        .add("90")
        .blanks(1)
        .writeTo(ctx.output, 1);
    readFirstGroup(ctx);
}

void create1csv(WriterContext& ctx)
{
    reportMissingCharacters(ctx, ctx.tender.lv_info, QStringLiteral("01"), 2, 0);
    // Day, month and four-digit year, whatever the regional date format.
    const QString date = ctx.tender.run_date.toString(QStringLiteral("ddMMyyyy"));
    // The fields fill 74 columns: 2 + 40 + 8 + 8 + 16.
    RecordLine("01").add(textField(ctx.tender.lv_info, 40)).blanks(8).add(plainField(date, 8)).blanks(16).writeTo(ctx.output, 2);
}

void create2csv(WriterContext& ctx)
{
    reportMissingCharacters(ctx, ctx.tender.project_name, QStringLiteral("02"), 3, 0);
    // The fields fill 74 columns: 2 + 60 + 12.
    RecordLine("02").add(textField(ctx.tender.project_name, 60)).blanks(12).writeTo(ctx.output, 3);
}

void create3csv(WriterContext& ctx)
{
    reportMissingCharacters(ctx, ctx.tender.client_name, QStringLiteral("03"), 4, 0);
    RecordLine("03").add(textField(ctx.tender.client_name, 60)).blanks(12).writeTo(ctx.output, 4);
}

void create99csv(WriterContext& ctx)
{
    RunState& st = ctx.state;
    // The rate in hundredths of a percent: 19 gives 1900, 7 gives 0700.
    RecordLine("99")
        .blanks(19)
        .add(numberField(static_cast<long long>(ctx.tender.vat_percent) * 100, 4))
        .blanks(44)
        .add(numberField(st.position_count, 5))
        .writeTo(ctx.output, st.record_number);
}

} // namespace d83
