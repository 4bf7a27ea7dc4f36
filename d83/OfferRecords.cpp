/*
 * Turns a priced tender into the GAEB 90 phase-84 offer file. It first writes the tender in the
 * complete layout into a Collector, then rewrites those lines one by one. Writer numbers the items
 * in forEachItem order so the OfferRecordMarks vectors can be looked up. It keeps a stack of
 * CheckedSum with one entry per open group and renumbers every record it puts. Records 20, 25 and
 * 26 are dropped, 00 gets phase 84, 03 is followed by the bidder's 04 records, each 21 by its 23
 * and each 31 by its 32, and the request's 99 is replaced by one built from the offer totals.
 */
#include "d83/OfferRecords.h"

#include "d83/CompleteWriter.h"
#include "d83/Fields.h"
#include "tender/Money.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace d83 {
namespace {

using tender::Decimal;

// Where the OZ sits in a record line; records 32 and 23 copy it from the same bytes of the 31 or
// 21 they belong to.
constexpr int kOzFrom = 2; // 0-based: columns 3-11
constexpr int kOzWidth = 9;
constexpr int kNameWidth = 60;

// The complete layout's lines as they are written, and which item each
// record 21 stands for.
class Collector : public LineSink, public CompleteObserver {
public:
    // Keeps only the first kFieldWidth bytes of each line; put() pads it back and appends a fresh
    // record number, because dropping and adding records shifts the count.
    void writeLine(QByteArrayView line) override { lines.append(line.first(std::min<qsizetype>(line.size(), kFieldWidth)).toByteArray()); }
    // fileLine counts from 1, so write() looks up line index i at i + 1.
    void itemWritten(const tender::Item& item, int fileLine) override { itemAtLine.insert(fileLine, &item); }

    QList<QByteArray> lines;
    QHash<int, const tender::Item*> itemAtLine;
};

QString plain(Decimal value)
{
    return value.toShortString(QLatin1Char(','));
}

// A signed amount of `width` digits with `places` implied decimals: the
// sign column's byte and the digits. Throws where it does not fit.
QByteArray signedField(Decimal value, int places, int width, const QString& what)
{
    // scale is 10 to the power of the places dropped, and the integer division truncates rather
    // than rounds: 12.345 with places 2 gives units 1234.
    long long scale = 1;
    for (int i = places; i < Decimal::kPlaces; ++i)
        scale *= 10;
    const long long units = (value.isNegative() ? -value : value).millionths() / scale;
    long long most = 1;
    for (int i = 0; i < width; ++i)
        most *= 10;
    // most is 10^width, the first value with one digit too many.
    if (units >= most)
        throw FieldOverflow(
            QStringLiteral("%1 %2 passt nicht in die %3 Stellen, die GAEB 90 dafür hat.").arg(what, plain(value)).arg(width));
    // The result is width + 1 bytes; zero and positive values get a blank sign.
    return QByteArray(value.isNegative() ? "-" : " ") + numberField(units, width);
}

class Writer {
public:
    Writer(const tender::Tender& offer, const OfferRecordMarks& marks) : offer_(offer), marks_(marks)
    {
        // The index of each item in forEachItem order, the order the OfferRecordMarks vectors
        // follow.
        int index = 0;
        tender::forEachItem(offer.boq,
                            [&](const tender::Item& item, const std::vector<const tender::Level*>&) { indexOf_.insert(&item, index++); });
    }

    QByteArray write()
    {
        Collector collected;
        writeComplete(offer_, collected, &collected);
        for (qsizetype i = 0; i < collected.lines.size(); ++i) {
            QByteArray line = collected.lines[i];
            const QByteArray type = line.left(2);
            if (type == "20" || type == "25" || type == "26")
                continue;
            if (type == "00") {
                // Bytes 10-11, i.e. columns 11-12, of record 00 take the phase.
                line.replace(10, 2, "84");
                put(line);
            } else if (type == "03") {
                put(line);
                writeBidder();
            } else if (type == "11") {
                put(line);
                // Each record 11 opens a group whose sum starts empty; every later priced item
                // adds to it until the matching 31 pops it.
                groupSums_.emplace_back();
            } else if (type == "21") {
                const tender::Item* item = collected.itemAtLine.value(int(i) + 1);
                // An item the observer did not report gives null and index -1; the line is then
                // written unchanged and gets no record 23.
                const int index = item ? indexOf_.value(item, -1) : -1;
                // A quantity the request leaves to the bidder stands in
                // record 23 alone (columns 38-48); record 21 keeps it open.
                if (index >= 0 && size_t(index) < marks_.quantityFromBidder.size() && marks_.quantityFromBidder[size_t(index)])
                    line.replace(22, 12, QByteArray(12, ' '));
                put(line);
                // Counts every record 21 put, offered or not; record 99 carries the number.
                ++positions_;
                writePrices(line, collected.itemAtLine.value(int(i) + 1));
            } else if (type == "31") {
                // The innermost open group ends here; with no group open the sum is zero. Its
                // record 32 is put first, then the 31 itself.
                const Decimal sum = groupSums_.empty() ? Decimal() : groupSums_.back().value();
                if (!groupSums_.empty())
                    groupSums_.pop_back();
                put(QByteArray("32") + line.mid(kOzFrom, kOzWidth) +
                    signedField(sum, 2, 12,
                                QStringLiteral("Die Summe der Gruppe %1").arg(QString::fromLatin1(line.mid(kOzFrom, kOzWidth)).trimmed())) +
                    QByteArray(50, ' '));
                put(line);
            } else if (type == "99") {
                // The request's own 99 is not put; writeTrailer builds the offer's instead.
                writeTrailer();
            } else {
                put(line);
            }
        }
        return bytes_;
    }

private:
    // leftJustified with truncation pads or cuts to kFieldWidth; record numbers count from 1 over
    // the lines this writer puts.
    void put(const QByteArray& line) { bytes_ += line.leftJustified(kFieldWidth, ' ', true) + satzcount(++lineNumber_) + "\r\n"; }

    void writeBidder()
    {
        const tender::Party& bidder = offer_.header.bidder;
        // Name first, then each address line, with blanks collapsed and cut to 60 characters;
        // empty lines give no record 04.
        for (const QString& line : QStringList{bidder.name} + bidder.address) {
            if (!line.trimmed().isEmpty())
                put(QByteArray("04") + textField(line.simplified(), kNameWidth) + QByteArray(12, ' '));
        }
    }

    void writePrices(const QByteArray& line21, const tender::Item* item)
    {
        if (!item)
            return;
        const int index = indexOf_.value(item, -1);
        // No record 23 for an unknown item, one marked not offered, or one without a unit price.
        if (index < 0 || (size_t(index) < marks_.notOffered.size() && marks_.notOffered[size_t(index)]) || !item->unitPrice)
            return;
        const QString ordinal = item->ordinal.trimmed();
        const Decimal price = *item->unitPrice;
        const Decimal magnitude = price.isNegative() ? -price : price;
        // Columns 12-22: the sign and the price to the cent; 23: the third decimal.
        const Decimal cents = Decimal::fromMillionths(magnitude.millionths() / 10'000 * 10'000);
        const QByteArray priceField =
            signedField(price.isNegative() ? -cents : cents, 2, 10, QStringLiteral("Position %1: der Einheitspreis").arg(ordinal));
        const long long thousandth = (magnitude.millionths() / 1'000) % 10;
        const QByteArray third = price.fitsPlaces(2) ? QByteArray(" ") : QByteArray::number(thousandth);
        // A missing total is written as zero.
        const Decimal total = item->total.value_or(Decimal());
        // Twelve blanks unless the quantity is the bidder's; then the sign and 11 digits with
        // three implied decimals.
        QByteArray quantity(12, ' ');
        if (size_t(index) < marks_.quantityFromBidder.size() && marks_.quantityFromBidder[size_t(index)] && item->quantity)
            quantity = signedField(*item->quantity, 3, 11, QStringLiteral("Position %1: die Menge").arg(ordinal));
        // 2 + 9 + 11 + 1 + 13 + 12 + 26 makes the 74 columns of the fields.
        put(QByteArray("23") + line21.mid(kOzFrom, kOzWidth) + priceField + third +
            signedField(total, 2, 12, QStringLiteral("Position %1: der Gesamtbetrag").arg(ordinal)) + quantity + QByteArray(26, ' '));
        if (item->total && tender::countsTowardsSum(*item)) {
            // Added to every open group, not only the innermost, so each nested group sums all its
            // items.
            for (tender::CheckedSum& sum : groupSums_)
                sum.add(*item->total, ordinal);
        }
    }

    void writeTrailer()
    {
        const tender::OfferTotals& t = offer_.offer;
        const tender::Header& h = offer_.header;
        const Decimal net = t.net.value_or(Decimal());
        const Decimal gross = t.gross.value_or(Decimal());
        // Net and gross are written without their sign column (mid(1)), so a negative value could
        // not be shown.
        if (net.isNegative() || gross.isNegative())
            throw FieldOverflow(
                QStringLiteral("Eine negative Angebotssumme (%1) kann GAEB 90 in Satz 99 nicht darstellen.").arg(plain(gross)));
        QByteArray factor(7, ' ');
        QByteArray discount(13, ' ');
        if (t.discountPercent && !t.discountPercent->isZero()) {
            // The factor goes out as millionths in 7 digits: a 3 % discount gives 0.97, written
            // 0970000.
            const Decimal f = Decimal::fromInt(1) - *t.discountPercent / Decimal::fromInt(100);
            factor = numberField(f.millionths(), 7);
            // Without netAfterDiscount the amount is zero. It is written negated, so net 1000 and
            // 970 after discount give a minus sign and 000000003000.
            const Decimal amount = net - t.netAfterDiscount.value_or(net);
            discount = signedField(-amount, 2, 12, QStringLiteral("Der Nachlass"));
        }
        // The rate with two implied decimals: 19 % gives 1900.
        const long long vat = h.vatPercent ? h.vatPercent->roundedCents() : 0;
        // 2 + 12 + 7 + 4 + 12 + 13 + 19 + 5 makes 74 columns.
        put(QByteArray("99") + signedField(net, 2, 12, QStringLiteral("Die Summe des Leistungsverzeichnisses")).mid(1) + factor +
            numberField(vat, 4) + signedField(gross, 2, 12, QStringLiteral("Die Angebotssumme")).mid(1) + discount + QByteArray(19, ' ') +
            numberField(positions_, 5));
    }

    const tender::Tender& offer_;
    const OfferRecordMarks& marks_;
    QHash<const tender::Item*, int> indexOf_;
    std::vector<tender::CheckedSum> groupSums_;
    QByteArray bytes_;
    long long lineNumber_ = 0;
    int positions_ = 0;
};

} // namespace

QByteArray writeOfferRecords(const tender::Tender& offer, const OfferRecordMarks& marks)
{
    return Writer(offer, marks).write();
}

} // namespace d83
