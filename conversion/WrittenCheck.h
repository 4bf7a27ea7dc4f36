#pragma once
// The check of the run's own output as it is written, instead of reading
// the whole file back afterwards: GAEB 90 records line by line through the
// rules of a strict reader, GAEB DA XML item by item against the tender
// they were rendered from.

#include "tender/Finding.h"
#include "tender/Tender.h"
#include "x83/TenderWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <vector>

namespace conversion {

// The records of a GAEB 90 file as they are written. Every line passes the
// rules of a single line (length, line end, characters, record type,
// number, fields) at once; of the text lines only the first of a note is
// kept, so that the order and ordinal-number rules run at the end over the
// file's structure without holding its texts.
class RecordStreamCheck {
public:
    // Line `number` (from 1), its bytes without the line end, and the sheet
    // row it came from (0: none).
    void line(int number, QByteArrayView bytes, int sheetRow);
    // The findings a strict reader makes, in the order of the lines, those
    // without a sheet row given the row of their line.
    tender::Findings finish();

private:
    // Keeps a finding of the lines. Of a rule found on more lines than the
    // check shows (check::capPerRule), those past the line of the last one
    // that can be shown or stand for the rest are only counted: a file
    // broken on every line (record numbers past 999999) costs no memory
    // per line.
    void keep(tender::Finding&& finding);
    void leaveOutUnshown(tender::Findings& findings);

    tender::Findings findings_;
    struct RuleCount {
        int kept = 0;
        int lastKeptLine = 0;
        int leftOut = 0;
    };
    QHash<QString, RuleCount> ruleCounts_;
    std::vector<int> rows_; // sheet row of each line
    QByteArray kept_;       // the structural records, each with CR LF
    std::vector<int> keptNumbers_;
    int expectedNumber_ = 1;
    int positionRecords_ = 0;
    QByteArray previousType_;
    int frameLines_ = 0;
};

// The items of a GAEB DA XML document as they are written, against the
// tender's items: the same quantity and unit, every ordinal number once and
// fitting the breakdown.
class X83ItemCheck : public x83::ItemObserver {
public:
    explicit X83ItemCheck(const tender::Breakdown& breakdown) : breakdown_(breakdown) {}
    void itemWritten(const tender::Item& item, const x83::WrittenItem& written) override;
    const tender::Findings& findings() const { return findings_; }

private:
    const tender::Breakdown& breakdown_;
    tender::Findings findings_;
    QHash<QString, int> seen_; // ordinal -> sheet row
};

} // namespace conversion
