#pragma once
// A small tender built by hand, the same for the tests of both renderers:
// three group levels (the second level-3 group without a title), characters
// outside code pages 850 and 1252 (Ω ≤ Ł ź, an emoji, a combining mark),
// a base position with alternatives in two groups, a contingency, a lump
// sum, an item without short text but with long text, and remarks at the
// top, between items and one without any text. Sheet rows as a run would
// give them.

#include "tender/Tender.h"

namespace rendertest {

inline tender::Item sampleItem(const char* ordinal, const char* quantity, const char* unit, const char* shortText, int sheetRow)
{
    tender::Item item;
    item.ordinal = QString::fromUtf8(ordinal);
    item.ordinalParts = item.ordinal.split(QLatin1Char('.'));
    item.quantity = tender::Decimal::parse(QString::fromLatin1(quantity));
    item.unit = QString::fromUtf8(unit);
    item.shortText = QString::fromUtf8(shortText);
    item.origin.sheetRow = sheetRow;
    return item;
}

inline tender::Level sampleLevel(const char* part, const char* title, int sheetRow)
{
    tender::Level level;
    level.ordinalPart = QString::fromUtf8(part);
    level.title = QString::fromUtf8(title);
    level.origin.sheetRow = sheetRow;
    return level;
}

inline tender::Remark sampleRemark(QStringList paragraphs, int sheetRow)
{
    tender::Remark remark;
    remark.paragraphs = std::move(paragraphs);
    remark.origin.sheetRow = sheetRow;
    return remark;
}

inline tender::Tender sampleTender()
{
    using tender::BreakdownLevel;
    tender::Tender t;
    tender::Header& h = t.header;
    h.program = QStringLiteral("Varnelo 2.20.00");
    h.lvInfo = QStringLiteral("Rohbau Łódź");
    h.lvDate = QDate(2026, 3, 9);
    h.project = QStringLiteral("Schulzentrum Nord");
    h.client.name = QStringLiteral("Stadt Musterstadt");
    h.currencyCode = QStringLiteral("EUR");
    h.currencyName = QStringLiteral("Euro");
    h.vatPercent = tender::Decimal::fromInt(19);
    h.fileDate = QDate(2026, 3, 9);
    h.fileTime = QTime(14, 30, 0);
    // "1.2.03.0010": three group levels, an item part of four, an index.
    t.breakdown.levels = {{BreakdownLevel::Type::Level, 1, false, {}},
                          {BreakdownLevel::Type::Level, 1, false, {}},
                          {BreakdownLevel::Type::Level, 2, false, {}},
                          {BreakdownLevel::Type::Item, 4, false, {}},
                          {BreakdownLevel::Type::Index, 1, false, {}}};

    t.boq.addRemark(sampleRemark({QStringLiteral("Vorbemerkung – Maße prüfen")}, 8));
    tender::Level rohbau = sampleLevel("1", "Rohbau", 9);
    tender::Level erdarbeiten = sampleLevel("2", "Erdarbeiten", 10);
    tender::Level aushub = sampleLevel("03", "Aushub und Verfüllung", 11);

    tender::Item kies = sampleItem("1.2.03.0010", "12.5", "m³", "Boden Ω ≤ 20 cm, Łódź-Kies", 12);
    kies.longText = QStringList{QStringLiteral("Kies aus Łódź 😀"), QStringLiteral("Kante q\u0301 gebrochen")};
    aushub.addItem(kies);
    aushub.addRemark(sampleRemark({QStringLiteral("Aushub nur nach Freigabe")}, 15));
    tender::Item base = sampleItem("1.2.03.0020", "1", "psch", "Grundposition", 16);
    base.choice = tender::Choice::Base;
    base.alternativeGroup = 1;
    aushub.addItem(base);
    tender::Item first = sampleItem("1.2.03.0030", "1", "psch", "Wahlposition W1", 17);
    first.choice = tender::Choice::Alternative;
    first.alternativeGroup = 1;
    first.alternativeSerial = 1;
    aushub.addItem(first);
    tender::Item second = sampleItem("1.2.03.0040", "1", "psch", "Wahlposition W2", 18);
    second.choice = tender::Choice::Alternative;
    second.alternativeGroup = 2;
    second.alternativeSerial = 1;
    aushub.addItem(second);
    tender::Item untitled = sampleItem("1.2.03.0050", "3.25", "m", "", 19);
    untitled.longText = QStringList{QStringLiteral("Fugen mit Mörtel schließen.")};
    aushub.addItem(untitled);
    tender::Item water = sampleItem("1.2.03.0060", "2", "Stk", "Wasserhaltung", 21);
    water.provision = tender::Provision::WithTotal;
    aushub.addItem(water);
    erdarbeiten.addLevel(aushub);

    tender::Level nameless = sampleLevel("04", "", 23);
    tender::Item clearing = sampleItem("1.2.04.0010", "1", "psch", "Baustelle räumen", 23);
    clearing.lumpSum = true;
    nameless.addItem(clearing);
    nameless.addRemark(sampleRemark({}, 24));
    erdarbeiten.addLevel(nameless);

    rohbau.addLevel(erdarbeiten);
    t.boq.addLevel(rohbau);
    return t;
}

} // namespace rendertest
