#include "excel/XlsxSheetReader.h"

#include "excel/LoadFailure.h"
#include "excel/OoxmlPackage.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>

namespace excel {
namespace {

constexpr qint64 kMaxSheetBytes = qint64(1) << 30;

bool parseNumber(QStringView text, double* value)
{
    char buffer[64];
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c > 127)
            return false;
        buffer[i] = char(c);
    }
    const char* end = buffer + trimmed.size();
    const char* begin = buffer[0] == '+' ? buffer + 1 : buffer;
    const auto [ptr, ec] = std::from_chars(begin, end, *value);
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

// An ISO 8601 date of a cell of type "d" as a serial day.
bool parseIsoDate(QStringView text, bool date1904, double* serial)
{
    QDateTime dt = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.toString(), Qt::ISODate);
        if (!d.isValid())
            return false;
        dt = QDateTime(d, QTime(0, 0));
    }
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double days = double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    if (!date1904 && days < 61)
        days -= 1;  // before the fictitious 1900-02-29
    *serial = days;
    return days >= 0;
}

QString cellName(int column, int row)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

class SheetParser {
public:
    SheetParser(QXmlStreamReader& reader, const QString& sheetName, const SheetContext& context)
        : reader_(reader), sheetName_(sheetName), context_(context)
    {
        cells_.setDate1904(context.date1904);
        cells_.setStrings(context.sharedStrings);
    }

    CellStore run()
    {
        bool inSheetData = false;
        while (!reader_.atEnd()) {
            const auto token = reader_.readNext();
            if (token == QXmlStreamReader::EndElement && reader_.name() == u"sheetData")
                break;  // nothing after the cells matters here
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = reader_.name();
            if (name == u"sheetData")
                inSheetData = true;
            else if (inSheetData && name == u"row")
                startRow();
            else if (inSheetData && name == u"c")
                readCell();
        }
        return std::move(cells_);
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw damaged(QStringLiteral("%1 (Blatt \"%2\").").arg(what, sheetName_));
    }

    void startRow()
    {
        const QStringView r = reader_.attributes().value(QLatin1String("r"));
        if (r.isEmpty()) {
            ++row_;
        } else {
            bool ok = false;
            row_ = r.toInt(&ok);
            if (!ok)
                row_ = 0;
        }
        if (row_ < 1 || row_ > kMaxRows)
            fail(QStringLiteral("Ungültige Zeilennummer \"%1\"").arg(r.toString()));
        column_ = 0;
    }

    void readCell()
    {
        const QXmlStreamAttributes a = reader_.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        int row = row_ == 0 ? 1 : row_;
        if (ref.isEmpty()) {
            ++column_;
        } else if (!parseCellReference(ref, &column_, &row)) {
            fail(QStringLiteral("Ungültiger Zellbezug \"%1\"").arg(ref.toString()));
        }
        if (column_ > kMaxColumns)
            fail(QStringLiteral("Zelle hinter der letzten Spalte in Zeile %1").arg(row));
        if (row_ == 0)
            row_ = row;
        const QString type = a.value(QLatin1String("t")).toString();
        const QStringView style = a.value(QLatin1String("s"));
        const int styleIndex = style.isEmpty() ? 0 : style.toInt();

        QString value;
        bool hasValue = false;
        while (!reader_.atEnd()) {
            const auto token = reader_.readNext();
            if (token == QXmlStreamReader::EndElement && reader_.name() == u"c")
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = reader_.name();
            if (name == u"v") {
                value = reader_.readElementText(QXmlStreamReader::SkipChildElements);
                hasValue = true;
            } else if (name == u"is") {
                value = readStringItem(reader_);
                hasValue = true;
            } else {
                reader_.skipCurrentElement();  // the formula and anything else
            }
        }
        if (!hasValue || reader_.hasError())
            return;
        store(row, type, styleIndex, value);
    }

    void store(int row, const QString& type, int styleIndex, const QString& value)
    {
        Cell cell;
        cell.column = std::uint16_t(column_);
        if (type == u"s") {
            bool ok = false;
            const uint index = value.trimmed().toUInt(&ok);
            if (!ok || index >= uint(context_.sharedStrings.size()))
                fail(QStringLiteral("Zelle %1 verweist auf einen Text, den es nicht gibt").arg(cellName(column_, row)));
            cell.kind = CellKind::Text;
            cell.text = index;
        } else if (type == u"str" || type == u"inlineStr") {
            cell.kind = CellKind::Text;
            cell.text = cells_.addString(type == u"str" ? decodeEscapes(value) : value);
        } else if (type == u"e") {
            cell.kind = CellKind::Error;
            cell.text = cells_.addString(value);
        } else if (type == u"b") {
            const QString v = value.trimmed();
            cell.kind = CellKind::Boolean;
            cell.number = (v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0) ? 1 : 0;
        } else if (type == u"d") {
            if (value.trimmed().isEmpty())
                return;
            if (!parseIsoDate(value.trimmed(), context_.date1904, &cell.number))
                fail(QStringLiteral("Ungültiges Datum \"%1\" in Zelle %2").arg(value, cellName(column_, row)));
            cell.kind = formatKind(styleIndex) == NumberFormatKind::Time ? CellKind::Time : CellKind::Date;
        } else if (type.isEmpty() || type == u"n") {
            if (value.trimmed().isEmpty())
                return;
            if (!parseNumber(value, &cell.number))
                fail(QStringLiteral("Ungültige Zahl \"%1\" in Zelle %2").arg(value.left(40), cellName(column_, row)));
            switch (formatKind(styleIndex)) {
            case NumberFormatKind::Number: cell.kind = CellKind::Number; break;
            case NumberFormatKind::Date: cell.kind = CellKind::Date; break;
            case NumberFormatKind::Time: cell.kind = CellKind::Time; break;
            }
        } else {
            fail(QStringLiteral("Unbekannter Zelltyp \"%1\" in Zelle %2").arg(type.left(20), cellName(column_, row)));
        }
        if (context_.cellBudget && --*context_.cellBudget < 0)
            throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viele Zellen."));
        cells_.put(row, cell);
    }

    NumberFormatKind formatKind(int styleIndex) const
    {
        if (styleIndex < 0 || std::size_t(styleIndex) >= context_.formats.size())
            return NumberFormatKind::Number;
        return context_.formats[std::size_t(styleIndex)];
    }

    QXmlStreamReader& reader_;
    const QString& sheetName_;
    const SheetContext& context_;
    CellStore cells_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace

bool parseCellReference(QStringView ref, int* column, int* row)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && ((ref[i] >= u'A' && ref[i] <= u'Z') || (ref[i] >= u'a' && ref[i] <= u'z'))) {
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9')
            return false;
        r = r * 10 + (ref[i].unicode() - u'0');
        if (r > kMaxRows)
            return false;
    }
    if (r < 1)
        return false;
    *column = col;
    *row = r;
    return true;
}

CellStore readWorksheet(const ZipArchive& zip, const QString& part, const QString& sheetName,
                        const SheetContext& context)
{
    auto device = zip.open(part, kMaxSheetBytes);
    QXmlStreamReader reader(device.get());
    CellStore cells = SheetParser(reader, sheetName, context).run();
    checkXml(reader, *device, part);
    return cells;
}

}  // namespace excel
