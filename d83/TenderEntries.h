#pragma once
// The tender's entries as step 3 and the command line take them, with their
// limits and defaults: the one description that the entry checks, the run
// and the record writers share.

#include "tender/Tender.h"

#include <QDate>
#include <QString>

namespace d83 {

struct TenderEntries {
    // Longest texts, in characters.
    static constexpr int kLvInfoLength = 40;
    static constexpr int kProjectLength = 60;
    static constexpr int kClientLength = 60;
    static constexpr int kCurrencyLength = 4;
    // The VAT rate in percent.
    static constexpr int kVatMin = 0;
    static constexpr int kVatMax = 30;
    static constexpr int kVatDefault = 19;
    // The sheet row of the first position: the check accepts the whole
    // range, step 3's row box offers the rows up to kFirstRowBoxMax.
    static constexpr int kFirstRowMin = 2;
    static constexpr int kFirstRowMax = 65000;
    static constexpr int kFirstRowBoxMax = 30;
    static constexpr int kFirstRowDefault = 8;
    static QString defaultCurrency() { return QStringLiteral("Euro"); }

    QString lv_info;
    QString project_name;
    QString client_name;
    QString currency = defaultCurrency();
    int vat_percent = kVatDefault;
    int oz_start_row = kFirstRowDefault;
    // The day of the run, set by the run from its clock.
    QDate run_date;
    // Where the workbook was made from a GAEB file: that file's breakdown
    // (its BoQBkdn or record 00 mask), so that the numbers keep the places
    // the file gave them; empty for any other workbook.
    tender::Breakdown breakdown;
};

} // namespace d83
