/*
 * Builds the inputs the offer tests share: a fixture path under the build's fixture folder, the
 * values each of three bidders enters for a request, a workbook written with such values and read
 * back, and fixed options for the offer file. The three bidder functions only choose name,
 * discount, prices and quantity and pass them to one helper. That helper sizes the items to the
 * request, so prices beyond the request's items are dropped and items beyond the prices keep no
 * price. filledWorkbook writes before it reads, so the folder given must already exist.
 */
#include "OfferFixture.h"

#include <QDir>

namespace offertest {

using tender::Decimal;

QString fixture(const QString& name)
{
    return QStringLiteral(VARNELO_FIXTURES_DIR "/offer/") + name;
}

namespace {

Decimal d(const char* text)
{
    // The parse result is dereferenced unchecked, so only texts that parse as decimals may be
    // passed.
    return *Decimal::parse(QString::fromLatin1(text));
}

offer::WorkbookValues values(const offer::RequestFile& request, const QString& bidder, const char* discount,
                             std::vector<std::optional<const char*>> prices, const char* quantity)
{
    offer::WorkbookValues v;
    v.bidder = bidder;
    v.street = QStringLiteral("Hauptstraße 1");
    v.postcode = QStringLiteral("12345");
    v.town = QStringLiteral("Musterstadt");
    v.bidDate = QDate(2026, 12, 15);
    if (discount)
        v.discountPercent = d(discount);
    v.items.resize(request.items.size());
    // A null price marks the item not offered; for Albers the sixth slot, the alternative 02.0030,
    // is nullopt.
    for (size_t i = 0; i < v.items.size() && i < prices.size(); ++i) {
        if (prices[i])
            v.items[i].unitPrice = d(*prices[i]);
        else
            v.items[i].notOffered = true;
        // Only items whose request quantity is still to be determined get the bidder's quantity;
        // the others keep the request's.
        if (request.items[i].quantityToBeDetermined)
            v.items[i].quantity = d(quantity);
    }
    return v;
}

} // namespace

offer::WorkbookValues albers(const offer::RequestFile& request)
{
    return values(request, QStringLiteral("Bau Albers GmbH"), "3", {"12.5", "45", "80", "1500", "55.55", std::nullopt}, "7.25");
}

offer::WorkbookValues berger(const offer::RequestFile& request)
{
    return values(request, QStringLiteral("Berger Hochbau KG"), nullptr, {"11", "50", "75", "1200", "60", "58"}, "8");
}

offer::WorkbookValues cramer(const offer::RequestFile& request)
{
    // The fourth decimal place is never used: 13.333 only when the request allows three unit price
    // places, else 13.33.
    return values(request, QStringLiteral("Cramer & Söhne"), "2.5",
                  {request.unitPricePlaces >= 3 ? "13.333" : "13.33", "40", "90", "999.99", "52.1", "51"}, "6.5");
}

offer::FilledWorkbook filledWorkbook(const offer::RequestFile& request, const offer::WorkbookValues& values, const QString& folder,
                                     const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    offer::writeOfferWorkbook(request, path, &values);
    return offer::readFilledWorkbook(path);
}

offer::OfferFileOptions fixedTime()
{
    offer::OfferFileOptions options;
    options.date = QDate(2026, 12, 17);
    options.time = QTime(9, 30, 0);
    return options;
}

} // namespace offertest
