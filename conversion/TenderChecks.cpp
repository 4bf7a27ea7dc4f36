/*
 * Checks the text of the first position's cell and builds the entry messages, keeping no state.
 * Every position-number test rests on pos_toolong's count of characters other than points, so
 * "0102" and "01.02." weigh the same.
 */
#include "conversion/TenderChecks.h"

#include "d83/TenderEntries.h"

#include <QStringList>

namespace conversion {

int pos_toolong(const QString& posnr)
{
    int count = 0;
    for (QChar c : posnr) {
        // The cap does not change any caller's result, since they only compare the count with 1
        // and 9.
        if (count >= 100)
            break;
        if (c != u'.')
            ++count;
    }
    return count;
}

bool looksLikePositionNumber(const QString& cellText)
{
    if (cellText.isEmpty())
        return false;
    for (QChar c : cellText) {
        if (!(c == u' ' || c == u'.' || c == u'_' || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

bool positionCellPasses(const QString& cellText, int row)
{
    if (!looksLikePositionNumber(cellText))
        return false;
    if (row < d83::TenderEntries::kFirstRowMin || row > d83::TenderEntries::kFirstRowMax)
        return false;
    // A cell of points alone, such as "...", passes the character test but counts 0 and so fails;
    // "01.02." counts 4 and passes.
    return pos_toolong(cellText) >= 1;
}

bool positionNumberTooLong(const QString& cellText)
{
    return pos_toolong(cellText) > 9;
}

QString missingEntriesMessage(const QString& lvInfo, const QString& project, const QString& client, const QString& currency)
{
    const QString indent(10, QLatin1Char(' '));
    const std::pair<const QString*, const char16_t*> fields[] = {
        {&lvInfo, u"- Bezeichnung des Leistungsverzeichnisses"},
        {&project, u"- Projektbezeichnung"},
        {&client, u"- Name des Auftraggebers"},
        {&currency, u"- Kurzbezeichnung der Währung"},
    };
    QString message;
    for (const auto& [value, label] : fields) {
        if (value->isEmpty())
            message += indent + QString::fromUtf16(label) + QLatin1Char('\n');
    }
    if (message.isEmpty())
        return message;
    // Built only when something is missing: the heading, then one indented label line for each
    // empty field, in the order LV information, project, client, currency.
    return indent + QStringLiteral("Es fehlen folgende Angaben:") + indent + QStringLiteral("\n\n") + message;
}

QString Number2ABC(int column)
{
    if (column < 1 || column > 26)
        return QString();
    return QString(QChar(u'A' + column - 1));
}

QString longPositionNumberMessage()
{
    return QStringLiteral(
        "Die Positionsnummer hat mehr als 9 Stellen.\n\nIn der D83-Datei werden davon nur die ersten 9 Stellen übernommen.");
}

} // namespace conversion
