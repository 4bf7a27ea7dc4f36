/*
 * Turns what a record writer notices about the current row into warning findings that carry the
 * sheet row, record type and file line. When the context has no findings list, every report is
 * dropped. Every finding is a warning.
 */
#include "d83/RunFindings.h"

#include "platform/CodePage.h"

namespace d83 {

int sheetRowOf(const WriterContext& ctx)
{
    // With headline_rows 7 and csv_row 0 this gives sheet row 8.
    return ctx.state.headline_rows + ctx.state.csv_row + 1;
}

namespace {

void add(WriterContext& ctx, int sheetRow, const QString& text, const QString& recordType, int fileLine)
{
    if (!ctx.findings)
        return;
    tender::Finding finding;
    finding.severity = tender::Severity::Warning;
    finding.sheetRow = sheetRow;
    finding.fileLine = fileLine;
    finding.recordType = recordType;
    finding.text = text;
    ctx.findings->push_back(finding);
}

} // namespace

void reportRow(WriterContext& ctx, const QString& text, const QString& recordType, int fileLine, int sheetRow)
{
    // A negative sheetRow stands for the row at hand.
    add(ctx, sheetRow < 0 ? sheetRowOf(ctx) : sheetRow, text, recordType, fileLine);
}

QString missingCharactersText(const QString& text)
{
    const QList<char32_t> missing = platform::missingCharacters(platform::CodePage::Cp850, text);
    if (missing.isEmpty())
        return QString();
    QStringList names;
    for (const char32_t c : missing)
        names << QStringLiteral("„%1“ (U+%2)")
                     .arg(QString::fromUcs4(&c, 1), QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    const QString list = names.join(QStringLiteral(", "));
    return QStringLiteral("%1 gibt es in Codepage 850 nicht; geschrieben als „?“.")
        .arg(missing.size() == 1 ? QStringLiteral("Das Zeichen ") + list : QStringLiteral("Die Zeichen ") + list);
}

void reportMissingCharacters(WriterContext& ctx, const QString& text, const QString& recordType, int fileLine, int sheetRow)
{
    const QString warning = missingCharactersText(text);
    if (!warning.isEmpty())
        add(ctx, sheetRow < 0 ? sheetRowOf(ctx) : sheetRow, warning, recordType, fileLine);
}

} // namespace d83
