#pragma once
// The short names of the rules a request file or an offer can break, as
// they stand in Finding::rule. Callers tell known differences apart by them.

#include "tender/Finding.h"

#include <QString>

namespace check::rule {

// The lines themselves.
inline constexpr char kEmptyFile[] = "datei-leer";
inline constexpr char kLineLength[] = "zeilenlaenge";
inline constexpr char kLineEnd[] = "zeilenende";
inline constexpr char kControlChar[] = "steuerzeichen";
inline constexpr char kCodePage[] = "codepage"; // warning
inline constexpr char kRecordType[] = "satzart";
inline constexpr char kRecordNumber[] = "satznummer";
inline constexpr char kBlankColumns[] = "leerspalten";

// The order of the records.
inline constexpr char kOrder[] = "satzfolge";
inline constexpr char kAfter99[] = "nach-satz-99";
inline constexpr char kMissing08[] = "satz-08-fehlt";
inline constexpr char kMissing25[] = "satz-25-fehlt";
// "satz-00-fehlt" … "satz-99-fehlt" for the other records a place needs.
QString missingRecord(const QString& recordType);
// "satz-02-anzahl", "satz-12-anzahl", "satz-25-anzahl", "satz-26-anzahl":
// more records of the type than their place allows.
QString tooManyRecords(const QString& recordType);

// Header and trailer fields.
inline constexpr char kPhase[] = "phase";
inline constexpr char kLvMark[] = "lv-kennung";
inline constexpr char kOzMask[] = "oz-maske";
inline constexpr char kVersion[] = "version";
inline constexpr char kLvDateMissing[] = "lv-datum-fehlt";
inline constexpr char kLvDateForm[] = "lv-datum-form";
inline constexpr char kOpeningDateForm[] = "eroeffnung-datum-form";
inline constexpr char kCurrencyCode[] = "waehrung-code";
inline constexpr char kCurrencyIso[] = "waehrung-iso"; // warning
inline constexpr char kCurrencyName[] = "waehrung-name";
inline constexpr char kVatRate[] = "mwst";
inline constexpr char kPositionCount[] = "positionszahl";
inline constexpr char kTimeForm[] = "uhrzeit-form";
inline constexpr char kMark[] = "kennzeichen";
inline constexpr char kNumberField[] = "zahlenfeld";
inline constexpr char kTextMark[] = "textergaenzung"; // warning

// Groups, positions and texts.
inline constexpr char kGroupKind[] = "gruppenart";
inline constexpr char kTitleColumns[] = "titel-spalten";
inline constexpr char kTitleMissing[] = "titel-fehlt"; // warning
inline constexpr char kPositionKind[] = "positionsart";
inline constexpr char kColumns15To18[] = "spalten-15-18";
inline constexpr char kQuantity[] = "menge";
inline constexpr char kUnitMissing[] = "einheit-fehlt"; // warning
inline constexpr char kShortTextMissing[] = "kurztext-fehlt";

// Ordinal numbers and the groups they make.
inline constexpr char kOzForm[] = "oz-form";
inline constexpr char kOzTwice[] = "oz-doppelt";
inline constexpr char kGroupNotClosed[] = "gruppe-offen";
inline constexpr char kCloseWithoutGroup[] = "satz-31-ohne-gruppe";
inline constexpr char kCloseOtherGroup[] = "satz-31-oz";
inline constexpr char kGroupLevelNotOpened[] = "gruppe-fehlt"; // warning

// GAEB DA XML documents (.x83): the document itself, its header and the
// items compared with the ones a run wrote.
inline constexpr char kXmlForm[] = "xml-form";
inline constexpr char kXmlSize[] = "xml-groesse";
inline constexpr char kXmlDepth[] = "xml-tiefe";
inline constexpr char kXmlDoctype[] = "xml-doctype";
inline constexpr char kRootElement[] = "wurzelelement";
inline constexpr char kNamespace[] = "namensraum";
inline constexpr char kBoQMissing[] = "lv-fehlt";
inline constexpr char kBreakdown[] = "gliederung";
inline constexpr char kCategoryDepth[] = "gliederung-tiefe";
inline constexpr char kUnitElement[] = "einheit-element";
inline constexpr char kUnitLength[] = "einheit-laenge";
inline constexpr char kTextLength[] = "text-laenge";
inline constexpr char kMixedBody[] = "bereiche-und-positionen";
inline constexpr char kItemMissing[] = "position-fehlt";
inline constexpr char kItemExtra[] = "position-zusaetzlich";
inline constexpr char kQuantityDiffers[] = "menge-abweichend";
inline constexpr char kUnitDiffers[] = "einheit-abweichend";

// Offers (phase 84): prices and the sums they make.
inline constexpr char kPhaseName[] = "phase-dateiname";            // warning
inline constexpr char kUnitPriceMissing[] = "einheitspreis-fehlt"; // warning
inline constexpr char kPriceForm[] = "preis-form";
inline constexpr char kTotalMissing[] = "gesamtbetrag-fehlt";          // warning
inline constexpr char kTotalMiscalculated[] = "gesamtbetrag-rechnung"; // warning
inline constexpr char kSumDiffers[] = "summe-abweichend";              // warning
inline constexpr char kAmountRange[] = "betrag-bereich";
// What the phase of an offer defines: the elements of an X84 item, no
// texts (records 25, 26) for the positions of a D84.
inline constexpr char kOfferItemElement[] = "angebot-element";
inline constexpr char kOfferItemText[] = "angebot-positionstext";

} // namespace check::rule

namespace check {

// The differences that every file in the classic layout has from what a
// strict phase-83 reader wants: no record 08, no record 25 after a record
// 21, and the date in columns 51-58 as eight digits instead of TT.MM.JJ in
// columns 43-50. The complete layout has none of them.
bool isClassicLayoutDifference(const tender::Finding& finding);

} // namespace check
