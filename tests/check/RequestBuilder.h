#pragma once
// Request files for the check's tests, written record by record: each
// record names its type and the texts that stand at given columns; the
// builder fills the rest with blanks, adds the record number in columns
// 75-80 and ends every line with CR LF. Texts are written in code page 850.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace checktest {

using Lines = std::vector<QByteArray>;

// One record of 80 characters: `type` in columns 1-2, each text from its
// column on, blanks elsewhere; the record number is filled in by number().
QByteArray record(const char* type, std::initializer_list<std::pair<int, QString>> fields = {});

// Columns 75-80 of every line set to its place, from 1.
Lines numbered(Lines lines);
// The lines joined, each followed by CR LF.
QByteArray joined(const Lines& lines);

// Overwrites columns from `column` on with `text` (code page 850).
void overwrite(QByteArray& line, int column, const QString& text);

// A conformant phase-83 file in the complete layout: header with 08,
// a note, two groups (the second with a title of two records 12), three
// positions with short texts (one alternative position with a reference
// in columns 15-18, one without long text), a note inside a group, 99.
Lines conformantFile();

} // namespace checktest
