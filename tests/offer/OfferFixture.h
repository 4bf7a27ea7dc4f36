#pragma once
// Shared pieces of the bidder's tests: the small requests "kita" (X83 and
// D83, the same bill), the prices three bidders enter for them, and a
// workbook filled with those prices.

#include "offer/FilledWorkbook.h"
#include "offer/OfferFile.h"
#include "offer/OfferWorkbook.h"
#include "offer/RequestFile.h"

#include <QString>
#include <QTemporaryDir>

namespace offertest {

QString fixture(const QString& name);

// Bau Albers: 12,50 / 45,00 / 80,00 for 7,25 t / 1.500,00 / 55,55 / the
// alternative not offered; 3 % discount. Net 4.458,25, gross 5.146,16.
offer::WorkbookValues albers(const offer::RequestFile& request);
// Berger: 11,00 / 50,00 / 75,00 for 8 t / 1.200,00 / 60,00 / 58,00; no
// discount. Net 4.337,50, gross 5.161,63.
offer::WorkbookValues berger(const offer::RequestFile& request);
// Cramer: 13,333 where the request allows three places (else 13,33) /
// 40,00 / 90,00 for 6,5 t / 999,99 / 52,10 / 51,00; 2,5 % discount. Net
// 3.835,65 and gross 4.450,31 (13,33: 3.835,62 and 4.450,28).
offer::WorkbookValues cramer(const offer::RequestFile& request);

// The workbook written with `values` into `folder` and read back as a
// filled one.
offer::FilledWorkbook filledWorkbook(const offer::RequestFile& request, const offer::WorkbookValues& values, const QString& folder,
                                     const QString& name = QStringLiteral("angebot.xlsx"));

// Fixed date and time of the files written.
offer::OfferFileOptions fixedTime();

} // namespace offertest
