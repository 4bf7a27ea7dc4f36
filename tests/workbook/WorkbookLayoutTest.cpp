// The workbook written from a tender, read back by our own reader cell by
// cell: the entry block, the heading line the run looks for, heading rows,
// positions with their kind codes, long texts and remarks where they stand,
// the sheet's settings, and what the sheet cannot hold named once per kind.

#include "excel/SheetCellText.h"
#include "excel/WorkbookLoader.h"
#include "excel/ZipArchive.h"
#include "platform/Errors.h"
#include "workbook/SheetLayout.h"
#include "workbook/TenderWorkbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using tender::Decimal;
using tender::Item;
using tender::Level;
using tender::Remark;

Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

Item item(const char* ordinal, const char* shortText, const char* quantity, const char* unit, QStringList longText = {})
{
    Item i;
    i.ordinal = QString::fromUtf8(ordinal);
    i.ordinalParts = i.ordinal.split(QLatin1Char('.'));
    i.shortText = QString::fromUtf8(shortText);
    if (quantity)
        i.quantity = dec(quantity);
    i.unit = QString::fromUtf8(unit);
    i.longText = std::move(longText);
    return i;
}

Level level(const char* part, const char* title)
{
    Level l;
    l.ordinalPart = QString::fromUtf8(part);
    l.title = QString::fromUtf8(title);
    return l;
}

Remark remark(QStringList paragraphs)
{
    Remark r;
    r.paragraphs = std::move(paragraphs);
    return r;
}

// Row -> the texts of columns A to G as the run would read them (German
// settings: decimal comma); empty cells are empty texts.
using SheetTexts = std::map<int, std::vector<QString>>;

SheetTexts readBack(const QString& path)
{
    const excel::LoadedWorkbook book = excel::loadWorkbook(path);
    EXPECT_EQ(book.sheets.size(), 1u);
    const excel::SheetCells& cells = book.sheets.front().cells;
    const excel::TextStyle style = excel::TextStyle::regional();
    SheetTexts texts;
    for (const excel::Row& row : cells.rows()) {
        std::vector<QString> columns(7);
        for (const excel::Cell& cell : row.cells) {
            if (cell.column <= 7)
                columns[cell.column - 1] = excel::sheetCellText(cells, &cell, style);
        }
        texts[row.number] = columns;
    }
    return texts;
}

std::vector<QString> cells(std::initializer_list<const char*> texts)
{
    std::vector<QString> row(7);
    int c = 0;
    for (const char* text : texts)
        row[size_t(c++)] = QString::fromUtf8(text);
    return row;
}

class WorkbookLayout : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

// A request of two groups: remarks at the top and after a position, every
// kind code, a base and an alternative position with their group number,
// a long text of two paragraphs, a position without unit.
tender::Tender requestTender()
{
    tender::Tender t;
    t.header.lvInfo = QStringLiteral("LV Rohbau Kita");
    t.header.project = QStringLiteral("Neubau Kita Sonnenschein");
    t.header.client.name = QStringLiteral("Gemeinde Musterstadt");
    t.header.currencyCode = QStringLiteral("EUR");
    t.header.currencyName = QStringLiteral("Euro");
    t.header.vatPercent = Decimal::fromInt(19);
    Level& root = t.boq;
    root.addRemark(remark({QStringLiteral("Vorbemerkung"), QStringLiteral("Alle Maße sind am Bau zu prüfen.")}));
    {
        Level erd = level("01", "Erdarbeiten");
        erd.addItem(item("01.0010", "Oberboden abtragen", "120.5", "m²",
                         {QStringLiteral("Oberboden 20 cm abtragen,\nseitlich lagern."), QString(), QStringLiteral("Wieder andecken.")}));
        Item hours = item("01.0020", "Stundenlohn Facharbeiter", "12", "Std");
        hours.provision = tender::Provision::WithoutTotal;
        erd.addItem(hours);
        Item provis = item("01.0030", "Wasserhaltung", "0.005", "psch");
        provis.provision = tender::Provision::WithTotal;
        erd.addItem(provis);
        erd.addRemark(remark({QStringLiteral("Nur auf Anordnung der Bauleitung.")}));
        root.addLevel(erd);
    }
    {
        Level ausbau = level("02", "Ausbau");
        Item base = item("02.0010", "Stahlzarge", "6", "Stk");
        base.choice = tender::Choice::Base;
        base.alternativeGroup = 1;
        ausbau.addItem(base);
        Item alternative = item("02.0020", "Holzzarge", "6", "Stk");
        alternative.choice = tender::Choice::Alternative;
        alternative.alternativeGroup = 1;
        alternative.alternativeSerial = 1;
        ausbau.addItem(alternative);
        Item lump = item("02.0030", "", "1", "");
        lump.lumpSum = true;
        ausbau.addItem(lump);
        root.addLevel(ausbau);
    }
    return t;
}

TEST_F(WorkbookLayout, RequestReadsBackCellByCell)
{
    const QString file = path("lv.xlsx");
    const workbook::WrittenWorkbook written = workbook::writeTenderWorkbook(requestTender(), file);
    EXPECT_EQ(written.firstPositionRow, 11);

    const SheetTexts expected = {
        {1, cells({"Leistungsverzeichnis", "LV Rohbau Kita"})},
        {2, cells({"Projekt", "Neubau Kita Sonnenschein"})},
        {3, cells({"Auftraggeber", "Gemeinde Musterstadt"})},
        {4, cells({"Währung", "EUR"})},
        {5, cells({"Mehrwertsteuer (%)", "19"})},
        {7, cells({"Position-Nr.", "Kurztext / Langtext", "Menge", "Einheit", "Gruppe"})},
        {8, cells({"H", "Vorbemerkung"})},
        {9, cells({"H", "Alle Maße sind am Bau zu prüfen."})},
        {10, cells({"01.", "LV-Gruppe Erdarbeiten"})},
        {11, cells({"01.0010", "Oberboden abtragen", "120,5", "m²"})},
        // The line break becomes a blank; the empty paragraph between two
        // others stays a blank line: row 13 has no cell.
        {12, cells({"", "Oberboden 20 cm abtragen, seitlich lagern."})},
        {14, cells({"", "Wieder andecken."})},
        {15, cells({"01.0020", "Stundenlohn Facharbeiter NEN", "12", "Std"})},
        {16, cells({"01.0030", "Wasserhaltung NMN", "0,005", "psch"})},
        {17, cells({"H", "Nur auf Anordnung der Bauleitung."})},
        {18, cells({"02.", "LV-Gruppe Ausbau"})},
        {19, cells({"02.0010", "Stahlzarge GNN", "6", "Stk", "1"})},
        {20, cells({"02.0020", "Holzzarge ANN", "6", "Stk", "1"})},
        // No short text: the code alone; no unit: a blank, so that the row
        // stays a position.
        {21, cells({"02.0030", "NNL", "1", " "})},
    };
    const SheetTexts actual = readBack(file);
    for (const auto& [row, texts] : expected) {
        ASSERT_TRUE(actual.count(row)) << "row " << row;
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(actual.at(row)[size_t(c)], texts[size_t(c)]) << "row " << row << " column " << char('A' + c);
    }
    EXPECT_EQ(actual.size(), expected.size()) << "rows beyond the expected ones";

    ASSERT_EQ(written.findings.size(), 2u);
    EXPECT_EQ(written.findings[0].sheetRow, 12);
    EXPECT_EQ(written.findings[0].text,
              QStringLiteral("Zeilenumbrüche und Tabulatoren innerhalb eines Absatzes stehen in der Arbeitsmappe als Leerzeichen."));
    EXPECT_EQ(written.findings[1].sheetRow, 21);
    EXPECT_EQ(written.findings[1].text, QStringLiteral("Eine Position hat keine Einheit; in Spalte D steht ein Leerzeichen."));
}

TEST_F(WorkbookLayout, SheetSettingsInThePackage)
{
    const QString file = path("lv.xlsx");
    workbook::writeTenderWorkbook(requestTender(), file);
    excel::ZipArchive zip(file);
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), 1 << 20);
    const QByteArray styles = zip.read(QStringLiteral("xl/styles.xml"), 1 << 20);
    const QByteArray book = zip.read(QStringLiteral("xl/workbook.xml"), 1 << 20);
    // The heading line (row 7) frozen, and repeated on every printed page.
    EXPECT_TRUE(sheet.contains(R"(<pane ySplit="7" topLeftCell="A8" activePane="bottomLeft" state="frozen"/>)")) << sheet.constData();
    EXPECT_TRUE(book.contains(R"(<definedName name="_xlnm.Print_Titles" localSheetId="0">LV!$7:$7</definedName>)")) << book.constData();
    // Widths of A to E, the text column wide.
    EXPECT_TRUE(sheet.contains(R"(<col min="1" max="1" width="14.7109375" customWidth="1"/>)")) << sheet.constData();
    EXPECT_TRUE(sheet.contains(R"(<col min="2" max="2" width="60.7109375")")) << sheet.constData();
    // Quantities with three decimals, texts wrapped.
    EXPECT_TRUE(styles.contains(R"(formatCode="0.000")")) << styles.constData();
    EXPECT_TRUE(styles.contains(R"(wrapText="1")")) << styles.constData();
    // The quantity is a number, not a text.
    EXPECT_TRUE(sheet.contains(R"(<c r="C11" s=")")) << sheet.constData();
    EXPECT_TRUE(sheet.contains("<v>120.5</v>")) << sheet.constData();
    // No price columns in a request.
    EXPECT_FALSE(sheet.contains(R"(r="F7")"));
}

// An offer: prices in F and G, a level's total in its heading row.
TEST_F(WorkbookLayout, OfferPricesInFurtherColumns)
{
    tender::Tender t = requestTender();
    t.header.phase = 84;
    Level& erd = t.boq.levels[0];
    erd.total = dec("2850.75");
    erd.items[0].unitPrice = dec("12.345");
    erd.items[0].total = dec("1487.57");
    const QString file = path("angebot.xlsx");
    workbook::writeTenderWorkbook(t, file);
    const SheetTexts actual = readBack(file);
    EXPECT_EQ(actual.at(7), cells({"Position-Nr.", "Kurztext / Langtext", "Menge", "Einheit", "Gruppe", "Einheitspreis", "Gesamtbetrag"}));
    EXPECT_EQ(actual.at(10), cells({"01.", "LV-Gruppe Erdarbeiten", "", "", "", "", "2850,75"}));
    EXPECT_EQ(actual.at(11), cells({"01.0010", "Oberboden abtragen", "120,5", "m²", "", "12,345", "1487,57"}));
    EXPECT_EQ(actual.at(15)[0], QStringLiteral("01.0020"));
    EXPECT_EQ(actual.at(15)[5], QString()); // a position without price
}

// What the sheet cannot hold, or what the run would read otherwise, is
// named once per kind with the count and the first row concerned.
TEST_F(WorkbookLayout, WhatTheSheetCannotHoldIsNamedOncePerKind)
{
    tender::Tender t;
    t.header.lvInfo = QStringLiteral("LV");
    t.header.client.name = QStringLiteral("Stadt");
    t.header.client.address = QStringList{QStringLiteral("Markt 1"), QStringLiteral("12345 Musterstadt")};
    t.header.vatPercent = Decimal::fromInt(19);
    t.offer.gross = dec("100");
    Level& root = t.boq;
    Remark titled = remark({QStringLiteral("Text")});
    titled.outline = QStringLiteral("Vorbemerkung");
    root.addRemark(titled);
    root.addLevel(level("01", "Leer")); // no item: above the first position
    Level second = level("02", "Beton");
    second.addRemark(remark({QStringLiteral("Im Titel vor der ersten Position")}));
    Item both = item("02.0010", "Beton", "1", "m³", {QStringLiteral("siehe LV-Gruppe 3"), QStringLiteral("NNN gilt")});
    both.lumpSum = true;
    both.provision = tender::Provision::WithTotal;
    second.addItem(both);
    second.addRemark(remark({QStringLiteral("Erster Hinweis")}));
    second.addRemark(remark({QStringLiteral("Zweiter Hinweis")}));
    Item alternative = item("02.0020", "Holz", nullptr, "Stk");
    alternative.choice = tender::Choice::Alternative;
    alternative.alternativeGroup = 4;
    alternative.alternativeSerial = 2;
    second.addItem(alternative);
    root.addLevel(second);
    // A position after the groups, outside any (GAEB 90 after record 31):
    // a heading that names no group closes the open one.
    root.addItem(item("03.0010", "Spannbeton", "2", "St"));

    const QString file = path("verluste.xlsx");
    const workbook::WrittenWorkbook written = workbook::writeTenderWorkbook(t, file);
    const SheetTexts actual = readBack(file);
    EXPECT_EQ(actual.at(8), cells({"H", "Vorbemerkung"}));
    EXPECT_EQ(actual.at(9), cells({"H", "Text"}));
    EXPECT_EQ(actual.at(10), cells({"01.", "LV-Gruppe Leer"}));
    EXPECT_EQ(actual.at(11), cells({"02.", "LV-Gruppe Beton"}));
    EXPECT_EQ(actual.at(12), cells({"H", "Im Titel vor der ersten Position"}));
    EXPECT_EQ(actual.at(13), cells({"02.0010", "Beton NNL", "1", "m³"}));
    EXPECT_EQ(actual.at(14), cells({"", "siehe LV-Gruppe 3"}));
    EXPECT_EQ(actual.at(15), cells({"", "NNN gilt"}));
    EXPECT_EQ(actual.at(18), cells({"02.0020", "Holz ANN", "0", "Stk", "4"}));
    EXPECT_EQ(actual.at(19), cells({"03.", "Positionen ohne Gruppe"}));
    EXPECT_EQ(actual.at(20), cells({"03.0010", "Spannbeton", "2", "St"}));
    EXPECT_EQ(written.firstPositionRow, 13);

    std::vector<std::pair<int, QString>> findings;
    for (const tender::Finding& f : written.findings)
        findings.emplace_back(f.sheetRow, f.text);
    const std::vector<std::pair<int, QString>> expected = {
        {8, QStringLiteral("Die Überschrift eines Hinweises steht als seine erste Hinweiszeile.")},
        {17, QStringLiteral("Ein Hinweis folgt unmittelbar auf einen anderen; die Umsetzung liest beide als einen Hinweis.")},
        {12, QStringLiteral("Eine Hinweiszeile steht über der ersten Position nach dem ersten Hinweisblock; die Umsetzung übernimmt sie "
                            "nicht.")},
        {10, QStringLiteral("Eine Gruppe steht über der ersten Position, ohne sie zu enthalten; die Umsetzung übernimmt sie nicht.")},
        {13, QStringLiteral("Eine Position hat mehrere Arten (Pauschal-, Bedarfs-, Grund- oder Wahlposition); die Arbeitsmappe kennt je "
                            "Position eine Kennung, geschrieben ist die vorrangige.")},
        // "Spannbeton" holds "ANN".
        {20, QStringLiteral("Der Kurztext enthält eine Kennung (NNN, NEN, NMN, ANN, GNN, NNL), aus der die Umsetzung eine andere "
                            "Positionsart liest.")},
        {14, QStringLiteral("Ein Langtextabsatz enthält ein Kennwort (NNN, NEN, NMN, ANN, GNN, NNL, LV-Gruppe, LV-Bereich, "
                            "Unterbereich); die Umsetzung übergeht ihn (2-mal).")},
        {18, QStringLiteral("Die Nummer einer Wahlposition in ihrer Gruppe folgt nicht der Reihenfolge; die Umsetzung zählt die "
                            "Wahlpositionen einer Gruppe in ihrer Reihenfolge.")},
        {18, QStringLiteral("Eine Position hat keine Menge; in Spalte C steht 0.")},
        {3, QStringLiteral("Die Anschrift des Auftraggebers steht nicht in der Arbeitsmappe.")},
        {0, QStringLiteral("Die Summen des Angebots (Netto, Nachlass, Mehrwertsteuer, Brutto) stehen nicht in der Arbeitsmappe.")},
    };
    EXPECT_EQ(findings, expected);
}

// A paragraph longer than a cell holds stands on continuation rows, cut
// after a blank; every character stays, in order.
TEST_F(WorkbookLayout, LongParagraphOnContinuationRows)
{
    tender::Tender t = requestTender();
    QString words;
    while (words.size() < 40000)
        words += QStringLiteral("Beton C25/30 ");
    words = words.trimmed();
    t.boq.levels[0].items[1].longText = QStringList{words, QStringLiteral("Ende.")};
    const QString file = path("lang.xlsx");
    const workbook::WrittenWorkbook written = workbook::writeTenderWorkbook(t, file);
    const SheetTexts actual = readBack(file);
    // Item 01.0020 in row 15, its text below.
    ASSERT_EQ(actual.at(15)[0], QStringLiteral("01.0020"));
    const QString first = actual.at(16)[1];
    const QString second = actual.at(17)[1];
    EXPECT_LE(first.size(), 32767);
    EXPECT_GT(first.size(), 32767 - 13);
    EXPECT_TRUE(first.endsWith(QLatin1Char(' '))) << first.right(20).toStdString();
    EXPECT_EQ(first + second, words);
    EXPECT_EQ(actual.at(18)[1], QStringLiteral("Ende."));
    EXPECT_EQ(actual.at(19)[0], QStringLiteral("01.0030"));
    const auto split = std::find_if(written.findings.begin(), written.findings.end(),
                                    [](const tender::Finding& f) { return f.text.startsWith(QStringLiteral("Ein Absatz ist länger")); });
    ASSERT_NE(split, written.findings.end());
    EXPECT_EQ(split->sheetRow, 16);
}

// A preamble of more remark lines than the run takes before the first
// position is packed into few rows, so that the items import and the first
// position stands where the run finds it.
TEST_F(WorkbookLayout, LongPreambleIsPackedBeforeTheFirstPosition)
{
    tender::Tender t = requestTender();
    QStringList lines;
    for (int i = 0; i < 70000; ++i)
        lines << QStringLiteral("Vorbemerkung Zeile %1").arg(i);
    t.boq.remarks[0].paragraphs = lines;
    const workbook::SheetLayout layout = workbook::layOut(t);
    ASSERT_GT(layout.firstPositionRow, 8);
    EXPECT_LE(layout.firstPositionRow, 65000);
    QString packed;
    int remarkRows = 0;
    for (const workbook::SheetRow& row : layout.rows) {
        if (row.sheetRow >= layout.firstPositionRow)
            break;
        if (row.type == workbook::SheetRow::Type::Remark) {
            EXPECT_LE(row.b.size(), 32767);
            packed += (packed.isEmpty() ? QString() : QStringLiteral(" ")) + row.b;
            ++remarkRows;
        }
    }
    EXPECT_EQ(packed, lines.join(QLatin1Char(' ')));
    EXPECT_LT(remarkRows, 100);
    EXPECT_TRUE(std::any_of(layout.findings.begin(), layout.findings.end(), [](const tender::Finding& f) {
        return f.text.startsWith(QStringLiteral("Die Hinweise vor der ersten Position brauchen mehr Zeilen"));
    }));
    // The items are all there.
    EXPECT_EQ(std::count_if(layout.rows.begin(), layout.rows.end(),
                            [](const workbook::SheetRow& row) { return row.type == workbook::SheetRow::Type::Item; }),
              6);
}

TEST_F(WorkbookLayout, UnwritableFileIsNamed)
{
    const QString file = path("fehlt/lv.xlsx");
    try {
        workbook::writeTenderWorkbook(requestTender(), file);
        FAIL() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
