#pragma once
// Workbooks in formats that only a full spreadsheet program reads (the old
// binary Excel format and those of other programs): LibreOffice converts a
// copy to .xlsx in the user's private temporary folder, our .xlsx reader
// reads that copy, and everything is removed again. The user's file is
// only read.

#include "excel/LoadedWorkbook.h"

#include <QString>
#include <QStringList>

namespace excel {

// The suffixes (lower case, without the dot) of the formats that go
// through LibreOffice, old Excel first.
const QStringList& officeSuffixes();
// True for one of them.
bool isOfficeFormat(const QString& suffix);

enum class OfficeSource {
    OldExcel, // a binary workbook of Excel, whatever its name says
    Other,    // a format of another program, told by its suffix
};

// Reads the workbook at `path` through LibreOffice, the active sheet kept.
// Fails with platform::ESpreadsheetError whose German text names the file:
// when LibreOffice is not installed (naming the package), cannot convert
// it (with what it said) or takes too long; the .xlsx reader's failures
// come as LoadFailure.
LoadedWorkbook readThroughOffice(const QString& path, OfficeSource source);

} // namespace excel
