#pragma once
// The complete GAEB 90 layout of phase 83, rendered from a tender: records
// 00 to 03 and 08, every group level of the OZ mask framed by its records
// 11, 12 and 31, each item as records 21, 25 and 26, each remark as 20 and
// 26, and record 99, in code page 850 with CR LF, through a line sink.
// It knows nothing of sheets: what it tells about a part of the tender
// carries that part's origin (sheet row) and the file line it concerns.
//
// What the tender is expected to hold:
// - header: lvInfo (01), lvDate (01, TT.MM.JJ; fileDate where it is not
//   valid), project (02), client.name (03), currencyCode and currencyName
//   (08), vatPercent (99);
// - breakdown: the levels of the ordinal numbers; its group levels, item
//   part and index make the OZ mask of record 00 (nine places; a tender
//   without breakdown gets the mask of its first item's ordinal number);
// - the tree: a level below the root is a group; those down to the mask's
//   group levels are written with records 11, 12 (the level's title as it
//   stands, so without the word "LV-Gruppe" of a heading row, broken into
//   records of 40 columns) and 31; each item with its
//   kind, group number, quantity, unit, short text (record 25, and records
//   26 where the item has no long text) and long text. The short text is
//   the tender's own: the run fills it by its rule (column B without the
//   kind code, else the start of the long text); an item without one gets
//   "Position {ordinal}" and a finding.
// Every record type's fields follow the rules of the classic layout's
// writers (Fields, TextBreak, RecordLine); the quantity, an exact decimal,
// fills the 11 places of record 21 with three implied decimals.

#include "d83/LineSink.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace d83 {

// Told about every line as it is written, so that a run can tie the lines
// to the rows they came from and compare what was written with the tender
// as it goes, without reading the file again.
class CompleteObserver {
public:
    virtual ~CompleteObserver() = default;
    // Line `fileLine` (from 1) was written: `line` holds its 80 columns
    // without the line end, `origin` is that of the part of the tender it
    // came from (none for the header records and record 99).
    virtual void lineWritten(int fileLine, QByteArrayView line, const tender::Origin& origin)
    {
        (void)fileLine;
        (void)line;
        (void)origin;
    }
    // The item's record 21 was written as line `fileLine`; its records 25 and
    // 26 follow it.
    virtual void itemWritten(const tender::Item& item, int fileLine)
    {
        (void)item;
        (void)fileLine;
    }
};

// What the writer did with the tender, beside the lines themselves.
struct CompleteResult {
    // Everything fitted to the records (texts cut, characters code page 850
    // lacks written as "?", quantities rounded, groups without a title or
    // deeper than the mask), each with its origin's sheet row and its line.
    tender::Findings findings;
    // Records 21 written, as record 99 counts them.
    int positionCount = 0;
    // Lines written, record 99 included.
    int lineCount = 0;
};

// An ordinal number the nine places of the OZ field cannot hold as it is
// (cut or run together it would read back as another number).
struct UnwritableOrdinal {
    QString ordinal;
    tender::Origin origin;
    // Why, in German ("der Teil „A-1“ hat andere Zeichen als Buchstaben und Ziffern").
    QString problem;
};

// The first item, in the order of the bill, whose number the file cannot
// carry as it is: where the places of the breakdown run past nine,
// the one whose part took them there. Nothing when every number fits, and
// for a tender whose items carry no parts (their numbers are written as
// they stand, cut to nine places with a finding).
std::optional<UnwritableOrdinal> unwritableOrdinal(const tender::Tender& tender);

// Writes the whole file. A failing sink (platform::EInOutError) ends the
// writing at the line that failed; the exception reaches the caller.
CompleteResult writeComplete(const tender::Tender& tender, LineSink& output, CompleteObserver* observer = nullptr);

// The OZ mask of record 00 from the breakdown: "1", "2", "3", "4" for the
// places of each group level, "P" for the item part, "I" for an index,
// "0" up to 9 places ("1122PPPPI", "11PPPI000").
QString ozMask(const tender::Breakdown& breakdown);

// The three kind letters of record 21 (columns 12-14): "A" alternative or
// "G" base position, "E" or "M" contingency without or with total, "L" lump
// sum, "N" for each mark the item does not carry ("NNN", "ANN", "NEN", ...).
QByteArray kindLetters(const tender::Item& item);

} // namespace d83
