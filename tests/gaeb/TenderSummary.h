#pragma once
// A tender as lines of text, so that a test states the model a file must
// give as a table and a difference shows as one line.

#include "gaeb/GaebFile.h"

#include <QStringList>

#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace gaebtest {

// One line per level, item and remark in the order they stand:
//   "L 01 Dach = 1234.56"           level: ordinal part, title, total
//   "I 01.0010 NNN 25.5 m2 | short | long1/long2 | EP 12.345 GP 314.80"
//   "R outline | para1/para2"
// The kind as its three letters (N/G/A, N/E/M, N/L); a group and serial
// number of a base or alternative position after the kind ("A 1/2").
QStringList summary(const tender::Level& root);

// The findings' texts.
QStringList findingTexts(const gaeb::ReadResult& result);
// Whether one finding's text contains `part`.
bool hasFinding(const gaeb::ReadResult& result, const QString& part);

// A GAEB 90 record: the record type, fields placed at their columns
// (1-based; a field is checked to fit), blanks elsewhere, code page 850,
// the record number in 75-80.
class Record {
public:
    explicit Record(const char* type);
    Record& at(int column, const QString& text);
    QByteArray bytes(int number) const;

private:
    QByteArray line_;
};

// The records numbered from 1, each ended by `ending`.
QByteArray recordFile(const std::vector<Record>& records, const QByteArray& ending = "\r\n");

} // namespace gaebtest
