#pragma once
// The tender as the sheet holds it: one walk of the sheet rows (each row
// classified once) builds the format-free tender model that the complete
// GAEB 90 layout and GAEB DA XML are rendered from. Texts come from the
// sheet in memory, as it holds them after the export (line breaks and
// control characters blanked, letters composed), so every character
// reaches the model.
//
// The breakdown has the first position's group levels, each as long as
// its longest part over the whole sheet. Remarks stand where they are, in
// the level of the heading above them (those above every heading at the
// top). The levels of the bill of quantities follow one rule: a level for each
// group level of the OZ mask (the first position's ordinal number), opened
// where its ordinal part first appears, by a heading row or by a position;
// a level's title is the text of its own heading row ("LV-Gruppe" left
// out); a level without one has an empty title, which the writers tell
// about with the line they wrote it in.

#include "d83/TenderEntries.h"
#include "d83/WriterContext.h"
#include "platform/Errors.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QTime>

#include <functional>

namespace excel {
class Worksheet;
}

namespace conversion {

// The sheet row that ends the run: the message is the run's fatal message
// in full ("Fehlende Positionsnummer in der Zeile 17\n\nProgrammabbruch!").
class ESheetRowFatal : public platform::Error {
public:
    explicit ESheetRowFatal(const QString& message) : Error(QStringLiteral("ESheetRowFatal"), message) {}
};

struct SheetTenderInput {
    // The tender's entries (texts composed) with the day of the run.
    d83::TenderEntries entries;
    QTime creationTime;
    // Lines above the data, the heading line "Position-Nr." included.
    int headlineRows = 0;
    // The last sheet row to walk.
    int lastRow = 0;
    // Told the loaded row at hand (counted from 0 below the heading line).
    std::function<void(int row)> showRow;
};

// The header of a request made from the tender's entries (step 3 or the
// command line) on the run's day and time.
tender::Header headerOfEntries(const d83::TenderEntries& entries, QTime creationTime);

// Builds the model from the sheet. What the run did with a row that the
// user should know (a row that became nothing, a group without heading, an
// alternative numbered from its label) goes to `findings`, tied to its
// sheet row. Throws ESheetRowFatal for a row that ends the run.
tender::Tender buildSheetTender(const d83::SheetSource& sheet, const SheetTenderInput& input, tender::Findings& findings);
tender::Tender buildSheetTender(const excel::Worksheet& sheet, const SheetTenderInput& input, tender::Findings& findings);

// The breakdown of the ordinal numbers read from the first position's
// ordinal number: up to three group levels ended by points, the item part,
// and an index where the OZ mask of nine places has room for one.
tender::Breakdown breakdownOf(const QString& firstOrdinal);

// The fatal message when the first position's ordinal number stands in no
// row below the heading line; `rowText` is column A where the search stopped.
QString firstPositionNotFound(const QString& firstOz, const QString& rowText);

// The parts of an ordinal number: split at points, an empty last part (a
// trailing point) dropped, blanks around each part removed.
QStringList ordinalParts(const QString& ordinal);

} // namespace conversion
