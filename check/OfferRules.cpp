#include "check/OfferRules.h"

#include "check/OzMask.h"
#include "check/RuleIds.h"

#include <QRegularExpression>

#include <cstdlib>
#include <vector>

namespace check {

using tender::Decimal;

namespace offer {

std::optional<Decimal> xmlDecimal(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)0*(\\d{0,12})(?:\\.(\\d{0,6}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (!match.hasMatch() || !text.contains(digit))
        return std::nullopt;
    const QString whole = match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2);
    const QString fraction = match.captured(3).isEmpty() ? QString() : QLatin1Char('.') + match.captured(3);
    return Decimal::parse(QString(match.captured(1) + whole + fraction));
}

std::optional<Decimal> itemTotal(Decimal quantity, Decimal unitPrice)
{
    // The product of the millionths, before Decimal rounds it back to six
    // places, must stay within about 9.2 * 10^12 as a value.
    const __int128 product = __int128(quantity.millionths()) * unitPrice.millionths();
    const __int128 most = __int128(Decimal::fromInt(1'000'000'000'000).millionths()) * Decimal::kScale;
    if (product > most || product < -most)
        return std::nullopt;
    return (quantity * unitPrice).rounded(2);
}

void Sum::add(Decimal value)
{
    // Far below the edge of the range, so that no addition overflows.
    constexpr std::int64_t kMost = std::int64_t(4'000'000'000'000) * Decimal::kScale;
    if (!valid_ || std::llabs(value.millionths()) > kMost || std::llabs((value_ + value).millionths()) > kMost) {
        valid_ = false;
        return;
    }
    value_ += value;
}

QString amountText(Decimal value)
{
    return value.toString(2, QLatin1Char(','));
}

QString priceText(Decimal value)
{
    return value.toString(value.fitsPlaces(2) ? 2 : 3, QLatin1Char(','));
}

QString quantityText(Decimal value)
{
    return value.toString(3, QLatin1Char(','));
}

QString unitPriceMissingText(const QString& ordinal)
{
    return QStringLiteral("Position %1 hat keinen Einheitspreis").arg(ordinal);
}

QString totalMissingText(const QString& ordinal, std::optional<Decimal> computed)
{
    QString text = QStringLiteral("Position %1 hat einen Einheitspreis, aber keinen Gesamtbetrag").arg(ordinal);
    if (computed)
        text += QStringLiteral(" (Menge × Einheitspreis = %1)").arg(amountText(*computed));
    return text;
}

QString miscalculatedText(const QString& ordinal, Decimal stated, Decimal quantity, Decimal unitPrice, Decimal computed)
{
    return QStringLiteral("Gesamtbetrag %1 der Position %2 ist nicht Menge × Einheitspreis: %3 × %4 = %5")
        .arg(amountText(stated), ordinal, quantityText(quantity), priceText(unitPrice), amountText(computed));
}

QString sumDiffersText(const QString& what, Decimal stated, Decimal items)
{
    return QStringLiteral("%1 %2 ist nicht die Summe ihrer Positionen, %3").arg(what, amountText(stated), amountText(items));
}

} // namespace offer

namespace {

constexpr int kOzFrom = 3;
constexpr int kOzTo = 11;

// A number field of GAEB 90: digits right-aligned (blanks in front) with
// `places` implied decimals, its sign ("-" or blank) in `signColumn` (0:
// none).
struct NumberField {
    enum class State { Blank, Value, Broken };
    State state = State::Blank;
    Decimal value;
};

NumberField numberField(const RecordLine& line, int from, int to, int places, int signColumn)
{
    NumberField result;
    const QByteArray field = line.field(from, to);
    const QByteArray digits = field.trimmed();
    const QByteArray sign = signColumn > 0 ? line.field(signColumn, signColumn) : QByteArray(" ");
    if (digits.isEmpty())
        return result;
    result.state = NumberField::State::Broken;
    if (!isDigits(digits) || field.endsWith(' ') || (sign != " " && sign != "-"))
        return result;
    const QByteArray text =
        (sign == "-" ? QByteArray("-") : QByteArray()) + field.left(field.size() - places).trimmed() + '.' + field.right(places);
    const std::optional<Decimal> value = Decimal::parse(QString::fromLatin1(text));
    if (!value)
        return result;
    result.state = NumberField::State::Value;
    result.value = *value;
    return result;
}

struct Position {
    const RecordLine* line21 = nullptr;
    const RecordLine* line23 = nullptr;
    QByteArray oz;
    QByteArray kind; // columns 12-14 of record 21
    std::optional<Decimal> quantity;
    // What the position adds to its group and to the bill.
    std::optional<Decimal> counted;
};

class OfferWalk {
public:
    OfferWalk(const RecordFile& file, tender::Findings& findings) : records_(file.records()), findings_(findings)
    {
        if (!records_.empty() && records_.front()->type() == "00")
            mask_ = OzMask::parse(records_.front()->field(63, 71));
    }

    void run()
    {
        for (const RecordLine* line : records_) {
            const QByteArray type = line->type();
            if (type == "21") {
                startPosition(*line);
            } else if (type == "23") {
                prices(*line);
            } else if (type == "32") {
                groupSums_.push_back(line);
            } else if (type == "99") {
                billSum_ = line;
            }
        }
        for (Position& position : positions_)
            checkPosition(position);
        checkSums();
    }

private:
    // "01.0010" by the OZ mask; the field as it stands without a usable mask.
    QString shownOz(const QByteArray& oz) const { return mask_ ? mask_->ordinalText(oz) : shownText(oz).trimmed(); }

    void startPosition(const RecordLine& line)
    {
        Position position;
        position.line21 = &line;
        position.oz = line.field(kOzFrom, kOzTo);
        position.kind = line.field(12, 14);
        const NumberField quantity = numberField(line, 24, 34, 3, 23);
        if (quantity.state == NumberField::State::Value)
            position.quantity = quantity.value;
        positions_.push_back(position);
    }

    // The prices of the position before, or of a position an offer names
    // by its record 23 alone.
    void prices(const RecordLine& line)
    {
        const QByteArray oz = line.field(kOzFrom, kOzTo);
        if (positions_.empty() || positions_.back().oz != oz || positions_.back().line23) {
            Position position;
            position.oz = oz;
            positions_.push_back(position);
        }
        positions_.back().line23 = &line;
    }

    // Alternatives (column 12 "A") and contingencies without total
    // (column 13 "E") are priced but not added.
    static bool counts(const Position& position)
    {
        return position.kind.size() < 2 || (position.kind[0] != 'A' && position.kind[1] != 'E');
    }

    void broken(const RecordLine& line, int from, int to, const QString& what)
    {
        findings_.push_back(errorAt(line, from, to,
                                    QStringLiteral("%1 \"%2\" ist keine Zahl").arg(what, shownText(line.field(from, to)).trimmed()),
                                    QLatin1String(rule::kPriceForm)));
        unreadable_ = true;
    }

    // The unit price with its third decimal in column 23.
    std::optional<Decimal> unitPrice(const RecordLine& line)
    {
        const NumberField price = numberField(line, 13, 22, 2, 12);
        const QByteArray third = line.field(23, 23);
        if (price.state == NumberField::State::Broken || (third != " " && !isDigits(third))) {
            broken(line, 12, 23, QStringLiteral("Einheitspreis"));
            return std::nullopt;
        }
        if (price.state == NumberField::State::Blank) {
            if (third != " ")
                broken(line, 12, 23, QStringLiteral("Einheitspreis"));
            return std::nullopt;
        }
        if (third == " ")
            return price.value;
        const Decimal thousandth = Decimal::fromMillionths((third[0] - '0') * 1000);
        return price.value.isNegative() ? price.value - thousandth : price.value + thousandth;
    }

    void checkPosition(Position& position)
    {
        const QString ordinal = shownOz(position.oz);
        if (!position.line23) {
            // A lead description (column 14 "L") has no price.
            if (position.kind.size() < 3 || position.kind[2] != 'L')
                findings_.push_back(warningAt(*position.line21, kOzFrom, kOzTo,
                                              offer::unitPriceMissingText(ordinal) + QStringLiteral(" (kein Satz 23)"),
                                              QLatin1String(rule::kUnitPriceMissing)));
            return;
        }
        const RecordLine& line = *position.line23;
        const std::optional<Decimal> price = unitPrice(line);
        const NumberField total = numberField(line, 25, 36, 2, 24);
        if (total.state == NumberField::State::Broken)
            broken(line, 24, 36, QStringLiteral("Gesamtbetrag"));
        if (!position.quantity) {
            const NumberField free = numberField(line, 38, 48, 3, 37);
            if (free.state == NumberField::State::Value)
                position.quantity = free.value;
            else if (free.state == NumberField::State::Broken)
                broken(line, 37, 48, QStringLiteral("Freie Menge"));
        }
        if (!price) {
            if (isBlank(line.field(12, 23)))
                findings_.push_back(warningAt(line, 13, 22, offer::unitPriceMissingText(ordinal), QLatin1String(rule::kUnitPriceMissing)));
            if (total.state == NumberField::State::Value)
                position.counted = total.value;
            return;
        }
        const std::optional<Decimal> computed = position.quantity ? offer::itemTotal(*position.quantity, *price) : std::nullopt;
        if (total.state == NumberField::State::Value) {
            position.counted = total.value;
            if (computed && *computed != total.value)
                findings_.push_back(warningAt(line, 25, 36,
                                              offer::miscalculatedText(ordinal, total.value, *position.quantity, *price, *computed),
                                              QLatin1String(rule::kTotalMiscalculated)));
        } else if (total.state == NumberField::State::Blank) {
            position.counted = computed;
            if (counts(position))
                findings_.push_back(
                    warningAt(line, 25, 36, offer::totalMissingText(ordinal, computed), QLatin1String(rule::kTotalMissing)));
        }
    }

    // The sum of the positions whose OZ begins with `prefix` up to the
    // end of `level`; every position when `level` is 0.
    offer::Sum sumOf(const QByteArray& prefix, int level) const
    {
        offer::Sum sum;
        for (const Position& position : positions_) {
            if (!counts(position) || !position.counted)
                continue;
            if (level > 0 && mask_->prefix(position.oz, level) != prefix)
                continue;
            sum.add(*position.counted);
        }
        return sum;
    }

    void compare(const RecordLine& line, int from, int to, int signColumn, const QString& what, const offer::Sum& items)
    {
        const NumberField stated = numberField(line, from, to, 2, signColumn);
        if (stated.state == NumberField::State::Broken) {
            // The trailer rules name a broken sum of record 99 already.
            if (line.type() != "99")
                broken(line, signColumn > 0 ? signColumn : from, to, what);
            return;
        }
        if (stated.state == NumberField::State::Value && items.valid() && stated.value != items.value())
            findings_.push_back(
                warningAt(line, from, to, offer::sumDiffersText(what, stated.value, items.value()), QLatin1String(rule::kSumDiffers)));
    }

    // Only where every price could be read: a sum over a price that is no
    // number would only repeat that finding.
    void checkSums()
    {
        if (unreadable_)
            return;
        if (mask_) {
            for (const RecordLine* line : groupSums_) {
                const QByteArray oz = line->field(kOzFrom, kOzTo);
                const auto level = mask_->groupLevel(oz);
                if (!std::holds_alternative<int>(level))
                    continue; // the OZ rules name it
                const int k = std::get<int>(level);
                compare(*line, 13, 24, 12, QStringLiteral("Summe der Gruppe %1").arg(shownOz(oz)), sumOf(mask_->prefix(oz, k), k));
            }
        }
        if (billSum_)
            compare(*billSum_, 3, 14, 0, QStringLiteral("Summe des Leistungsverzeichnisses"), sumOf(QByteArray(), 0));
    }

    std::vector<const RecordLine*> records_;
    tender::Findings& findings_;
    std::optional<OzMask> mask_;
    std::vector<Position> positions_;
    std::vector<const RecordLine*> groupSums_;
    const RecordLine* billSum_ = nullptr;
    bool unreadable_ = false;
};

} // namespace

void checkOfferPrices(const RecordFile& file, tender::Findings& findings)
{
    OfferWalk(file, findings).run();
}

} // namespace check
