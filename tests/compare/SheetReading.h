#pragma once
// The Preisspiegel workbook as the tests read it back: every cell of a
// sheet through our own .xlsx reader, and the formulas from the sheet's XML.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace comparetest {

// Each row of the sheet from row 1 to its last used row, each cell from
// column A to the row's last used cell: a text as it stands, a number as
// "#" and its shortest form ("#1089.21"), a date as "date:yyyy-MM-dd".
using SheetText = std::vector<QStringList>;

struct WorkbookText {
    QStringList sheetNames;
    std::vector<SheetText> sheets;
};

WorkbookText readWorkbookText(const QString& path);

// The formula of every formula cell of the n-th sheet (from 1), by cell
// name ("F13" -> "SUM(F11:F12)").
QHash<QString, QString> readFormulas(const QString& path, int sheet);

// A part of the package as text ("xl/worksheets/sheet1.xml").
QString readPart(const QString& path, const QString& part);

} // namespace comparetest
