/*
 * Checks the prices of a GAEB 90 offer. OfferWalk reads the records in one pass, turning records
 * 21 and 23 into Positions and noting the group sums (32) and the bill sum (99). It then fills
 * each position from the request where one is given, checks its unit price and total, and last
 * compares the stated sums with the sums of the counted positions. The helpers in offer build the
 * ordinal keys that match offer and request positions, read XML decimals and word the findings;
 * requestItems builds the request's lookup by those keys.
 */
#include "check/OfferRules.h"

#include "check/OzMask.h"
#include "check/RuleIds.h"
#include "tender/Money.h"

#include <QRegularExpression>

#include <vector>

namespace check {

using tender::Decimal;

namespace offer {

// Makes ordinals comparable whatever their padding: each dot-separated part is trimmed and loses
// its leading zeros but keeps its last character, so "01.0010" gives "1.10" and "00" gives "0".
QString ordinalKey(const QString& ordinal)
{
    QStringList parts = ordinal.split(QLatin1Char('.'));
    for (QString& part : parts) {
        part = part.trimmed();
        qsizetype zeros = 0;
        while (zeros + 1 < part.size() && part[zeros] == QLatin1Char('0'))
            ++zeros;
        part.remove(0, zeros);
    }
    return parts.join(QLatin1Char('.'));
}

namespace {

// The decimal in the XML's form with at most `digits` significant digits,
// `fraction` of them after the point, as "-12.5"; empty for anything else.
QString canonicalXmlDecimal(const QString& text, int digits, int fraction)
{
    // The groups are the sign, the whole part after its leading zeros, and the fraction, whose
    // lazy match leaves trailing zeros to the following 0*: "-0012.500" gives "-", "12" and "5".
    static const QRegularExpression form(QStringLiteral("^([+-]?)0*(\\d*)(?:\\.(\\d*?)0*)?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    static const QRegularExpression digit(QStringLiteral("\\d"));
    // The pattern also matches "", "." or "-", so at least one digit is required.
    if (!match.hasMatch() || !text.contains(digit))
        return QString();
    // Significant digits: the whole part without leading zeros, the
    // fraction without trailing ones.
    const QString whole = match.captured(2);
    const QString places = match.captured(3);
    // With digits 4 and fraction 2, "123.45" has five significant digits and is rejected, while
    // "0012.50" counts "12" and "5" and gives "12.5".
    if (places.size() > fraction || whole.size() + places.size() > digits)
        return QString();
    // An empty whole part becomes "0", so ".5" gives "0.5".
    return match.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) + (places.isEmpty() ? QString() : QLatin1Char('.') + places);
}

} // namespace

bool isXmlDecimal(const QString& text, int digits, int fraction)
{
    return !canonicalXmlDecimal(text, digits, fraction).isEmpty();
}

std::optional<Decimal> xmlDecimal(const QString& text, int digits, int fraction)
{
    const QString canonical = canonicalXmlDecimal(text, digits, fraction);
    return canonical.isEmpty() ? std::nullopt : Decimal::parse(canonical);
}

std::variant<Decimal, QString> itemTotal(const QString& ordinal, std::optional<Decimal> quantity, Decimal unitPrice, bool lumpSum)
{
    // A throwaway Item carries the ordinal, quantity, price and lump-sum mark into
    // tender::countedTotal; an overflow comes back as the exception's text, so callers report it
    // as a finding without a try block of their own.
    tender::Item item;
    item.ordinal = ordinal;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.lumpSum = lumpSum;
    try {
        return *tender::countedTotal(item);
    } catch (const tender::MoneyOverflow& overflow) {
        return overflow.text();
    }
}

QString amountText(Decimal value)
{
    return value.toString(2, QLatin1Char(','));
}

QString priceText(Decimal value)
{
    // Two places where the price has no more, otherwise three: 12.3 shows as "12,30", 12.345 as
    // "12,345".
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
    // The computed amount is added only when quantity × price could be worked out.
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

// The OZ columns of records 21, 23 and 32.
constexpr int kOzFrom = 3;
constexpr int kOzTo = 11;

// A number field of GAEB 90: digits right-aligned (blanks in front) with
// `places` implied decimals, its sign ("-" or blank) in `signColumn` (0:
// none).
struct NumberField {
    // Blank means the field holds nothing but blanks; Broken means something stands there that is
    // not a number in the required form.
    enum class State { Blank, Value, Broken };
    State state = State::Blank;
    Decimal value;
};

// Example for columns 24-34 with 3 places and the sign in column 23: "      12500" with "-"
// becomes "-" + "12" + "." + "500", that is -12.500.
NumberField numberField(const RecordLine& line, int from, int to, int places, int signColumn)
{
    NumberField result;
    const QByteArray field = line.field(from, to);
    const QByteArray digits = field.trimmed();
    const QByteArray sign = signColumn > 0 ? line.field(signColumn, signColumn) : QByteArray(" ");
    // A field without digits is Blank even when its sign column holds a "-".
    if (digits.isEmpty())
        return result;
    result.state = NumberField::State::Broken;
    // A trailing blank means the digits are not right-aligned; a sign other than blank or "-" also
    // makes the field Broken.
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
    // line21 stays null for a position known only by its record 23; line23 stays null for one that
    // has no prices.
    const RecordLine* line21 = nullptr;
    const RecordLine* line23 = nullptr;
    QByteArray oz;
    QByteArray kind; // columns 12-14 of record 21
    std::optional<Decimal> quantity;
    // What the position adds to its group and to the bill.
    std::optional<Decimal> counted;
    // counts is set from the kind and may be replaced by the request; counted stays empty when the
    // total is broken or cannot be computed, and such a position adds nothing to any sum.
    bool counts = true;
    bool lumpSum = false;
    // The request's quantity, for a position whose offer states none.
    std::optional<Decimal> requestQuantity;
};

class OfferWalk {
public:
    OfferWalk(const RecordFile& file, const RequestItems* request, tender::Findings& findings)
        : records_(file.records()), request_(request), findings_(findings)
    {
        // The OZ mask is read only when record 00 is the first record; without a mask OZs are
        // shown as they stand and group sums are not checked.
        if (!records_.empty() && records_.front()->type() == "00")
            mask_ = OzMask::parse(records_.front()->field(63, 71));
    }

    void run()
    {
        // Collecting comes first because sums need every position's counted amount, so the checks
        // run only after the whole file is read. Record types other than 21, 23, 32 and 99 are
        // ignored here.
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
        for (Position& position : positions_) {
            takeFromRequest(position);
            checkPosition(position);
        }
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
        position.counts = counts(position.kind);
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
        // A record 23 joins the last position only when its OZ matches and that position has no
        // record 23 yet; otherwise it starts a position of its own, with no record 21, an empty
        // kind, and counts left true.
        if (positions_.empty() || positions_.back().oz != oz || positions_.back().line23) {
            Position position;
            position.oz = oz;
            positions_.push_back(position);
        }
        positions_.back().line23 = &line;
    }

    // The request knows the kind of every position it asks for, its
    // quantity and whether it is a lump sum.
    void takeFromRequest(Position& position) const
    {
        if (!request_)
            return;
        // The key goes through shownOz, so offer and request positions meet only when the mask
        // formats the OZ like the request's ordinal, up to leading zeros.
        const auto found = request_->constFind(offer::ordinalKey(shownOz(position.oz)));
        if (found == request_->constEnd())
            return;
        // What the request says replaces the counts mark taken from record 21.
        position.counts = found->counts;
        position.lumpSum = found->lumpSum;
        position.requestQuantity = found->quantity;
    }

    // Alternatives (column 12 "A") and contingencies without total
    // (column 13 "E") are priced but not added.
    static bool counts(const QByteArray& kind) { return kind.size() < 2 || (kind[0] != 'A' && kind[1] != 'E'); }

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
        // Example: "      1234" in columns 13-22 is 12.34; a "5" in column 23 adds 5000 millionths
        // (0.005), giving 12.345, or -12.345 with "-" in column 12.
        const NumberField price = numberField(line, 13, 22, 2, 12);
        const QByteArray third = line.field(23, 23);
        if (price.state == NumberField::State::Broken || (third != " " && !isDigits(third))) {
            broken(line, 12, 23, QStringLiteral("Einheitspreis"));
            return std::nullopt;
        }
        if (price.state == NumberField::State::Blank) {
            // A third decimal without the rest of the price also counts as a broken price.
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
        // Positions created by prices always get a record 23, so a position without one has its
        // record 21 here.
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
        // The quantity comes from record 21, otherwise from the free quantity of record 23
        // (columns 38-48), otherwise from the request.
        if (!position.quantity) {
            const NumberField free = numberField(line, 38, 48, 3, 37);
            if (free.state == NumberField::State::Value)
                position.quantity = free.value;
            else if (free.state == NumberField::State::Broken)
                broken(line, 37, 48, QStringLiteral("Freie Menge"));
        }
        if (!position.quantity)
            position.quantity = position.requestQuantity;
        if (!price) {
            // Only a blank price area gives the warning, since unitPrice has reported a broken one
            // already; a stated total still counts toward the sums.
            if (isBlank(line.field(12, 23)))
                findings_.push_back(warningAt(line, 13, 22, offer::unitPriceMissingText(ordinal), QLatin1String(rule::kUnitPriceMissing)));
            if (total.state == NumberField::State::Value)
                position.counted = total.value;
            return;
        }
        std::optional<Decimal> computed;
        // Without a quantity and without the lump-sum mark there is nothing to compute, and only
        // the stated total is taken.
        if (position.quantity || position.lumpSum) {
            const auto result = offer::itemTotal(ordinal, position.quantity, *price, position.lumpSum);
            if (const QString* overflow = std::get_if<QString>(&result)) {
                findings_.push_back(errorAt(line, 12, 23, *overflow, QLatin1String(rule::kAmountRange)));
                unreadable_ = true;
            } else {
                computed = std::get<Decimal>(result);
            }
        }
        if (total.state == NumberField::State::Value) {
            // The stated total is what the sums use, even where it differs from the computed one;
            // the finding shows a quantity of 1 for a lump sum without quantity.
            position.counted = total.value;
            if (computed && *computed != total.value)
                findings_.push_back(warningAt(
                    line, 25, 36,
                    offer::miscalculatedText(ordinal, total.value, position.quantity.value_or(Decimal::fromInt(1)), *price, *computed),
                    QLatin1String(rule::kTotalMiscalculated)));
        } else if (total.state == NumberField::State::Blank) {
            // Without a stated total the computed amount, if any, is counted; a broken total
            // leaves counted empty.
            position.counted = computed;
            if (position.counts)
                findings_.push_back(
                    warningAt(line, 25, 36, offer::totalMissingText(ordinal, computed), QLatin1String(rule::kTotalMissing)));
        }
    }

    // The sum of the positions whose OZ begins with `prefix` up to the
    // end of `level`; every position when `level` is 0. Throws
    // tender::MoneyOverflow naming `what` where it leaves the range.
    Decimal sumOf(const QByteArray& prefix, int level, const QString& what) const
    {
        tender::CheckedSum sum;
        for (const Position& position : positions_) {
            if (!position.counts || !position.counted)
                continue;
            // mask_ is dereferenced only for a level above 0, which checkSums passes only when a
            // mask exists.
            if (level > 0 && mask_->prefix(position.oz, level) != prefix)
                continue;
            sum.add(*position.counted, what);
        }
        return sum.value();
    }

    void compare(const RecordLine& line, int from, int to, int signColumn, const QString& what, const QByteArray& prefix, int level)
    {
        // Stated sums have two implied decimals; a blank sum is not compared.
        const NumberField stated = numberField(line, from, to, 2, signColumn);
        if (stated.state == NumberField::State::Broken) {
            // The trailer rules name a broken sum of record 99 already.
            if (line.type() != "99")
                broken(line, signColumn > 0 ? signColumn : from, to, what);
            return;
        }
        if (stated.state != NumberField::State::Value)
            return;
        try {
            const Decimal items = sumOf(prefix, level, what);
            if (stated.value != items)
                findings_.push_back(
                    warningAt(line, from, to, offer::sumDiffersText(what, stated.value, items), QLatin1String(rule::kSumDiffers)));
        } catch (const tender::MoneyOverflow& overflow) {
            findings_.push_back(errorAt(line, from, to, overflow.text(), QLatin1String(rule::kAmountRange)));
        }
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
                // Only an OZ the mask reads as a group level is compared; k is that level, and the
                // prefix is the OZ's part up to it.
                const auto level = mask_->groupLevel(oz);
                if (!std::holds_alternative<int>(level))
                    continue; // the OZ rules name it
                const int k = std::get<int>(level);
                compare(*line, 13, 24, 12, QStringLiteral("Summe der Gruppe %1").arg(shownOz(oz)), mask_->prefix(oz, k), k);
            }
        }
        if (billSum_)
            compare(*billSum_, 3, 14, 0, QStringLiteral("Summe des Leistungsverzeichnisses"), QByteArray(), 0);
    }

    std::vector<const RecordLine*> records_;
    const RequestItems* request_;
    tender::Findings& findings_;
    std::optional<OzMask> mask_;
    std::vector<Position> positions_;
    std::vector<const RecordLine*> groupSums_;
    const RecordLine* billSum_ = nullptr;
    bool unreadable_ = false;
};

} // namespace

RequestItems requestItems(const tender::Tender& request)
{
    RequestItems items;
    std::vector<const tender::Level*> path;
    // forEachItem walks the request's bill; the level path it passes is not used.
    tender::forEachItem(
        request.boq,
        [&items](const tender::Item& item, const std::vector<const tender::Level*>&) {
            // ordinalParts joined with dots is preferred to ordinal; the first item with a key
            // wins, and a later one with the same key is ignored.
            const QString key = offer::ordinalKey(item.ordinalParts.isEmpty() ? item.ordinal : item.ordinalParts.join(QLatin1Char('.')));
            if (!items.contains(key))
                items.insert(key, RequestItem{tender::countsTowardsSum(item), item.quantity, item.lumpSum});
        },
        path);
    return items;
}

void checkOfferPrices(const RecordFile& file, const RequestItems* request, tender::Findings& findings)
{
    // A null request leaves counts and lump sums to the offer's own marks in record 21.
    OfferWalk(file, request, findings).run();
}

} // namespace check
