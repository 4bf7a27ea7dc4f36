#pragma once
// The workbooks step 2 opens, by type: what the open dialog lists and what
// a drop onto the window or the command line may name.

#include <QString>
#include <QStringList>

namespace wizard {

// The open dialog's file types; the first, the Excel workbooks, is the one
// shown selected at first.
QString workbookOpenFilter();

// Every file name ending the program opens (lower case, without the point):
// the ones it reads itself and the ones a full spreadsheet program converts.
QStringList workbookSuffixes();

// Whether `path` names a workbook of one of those types, or a GAEB file
// (.d81 to .d86, .x81 to .x86), by its ending; the case of the ending does
// not matter.
bool hasWorkbookSuffix(const QString& path);

} // namespace wizard
