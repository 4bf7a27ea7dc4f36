#pragma once
// A request file as the check reads it: its lines in order, each with the
// bytes before its line end and the line end itself, and the helpers every
// rule family uses to read columns and to word its findings.

#include "tender/Finding.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace check {

struct RecordLine {
    int number = 0;    // line of the file, from 1
    QByteArray bytes;  // the line without its line end
    QByteArray ending; // "\r\n", "\n", "\r", or empty for a last line without one

    // An empty line holds no record; the line rules report it.
    bool isRecord() const { return !bytes.isEmpty(); }
    QByteArray type() const { return bytes.left(2); }
    QString typeText() const;
    // Columns `from` to `to` (from 1, both included), blank-padded where the
    // line is shorter.
    QByteArray field(int from, int to) const;
    // The same columns as text (code page 850), for a finding.
    QString fieldText(int from, int to) const;
};

struct RecordFile {
    QByteArray data; // the whole file, which the lines point into
    std::vector<RecordLine> lines;

    // The lines that hold a record, in file order.
    std::vector<const RecordLine*> records() const;
};

RecordFile splitLines(const QByteArray& bytes);

// The record types GAEB 90 defines.
bool isKnownRecordType(const QByteArray& type);
// A record type of the range 70 to 89 that GAEB 90 leaves to the programs
// (79 excepted): no reader takes it, none refuses it.
bool isFreeRecordType(const QByteArray& type);

bool isBlank(const QByteArray& field);
bool isDigits(const QByteArray& field);
// Bytes of code page 850 as text, blanks at the end left out.
QString shownText(const QByteArray& bytes);

tender::Finding makeFinding(tender::Severity severity, const RecordLine& line, int from, int to, const QString& text, const QString& rule);
inline tender::Finding errorAt(const RecordLine& line, int from, int to, const QString& text, const QString& rule)
{
    return makeFinding(tender::Severity::Error, line, from, to, text, rule);
}
inline tender::Finding warningAt(const RecordLine& line, int from, int to, const QString& text, const QString& rule)
{
    return makeFinding(tender::Severity::Warning, line, from, to, text, rule);
}

// A filler of the layout that holds something: a warning, as no reader
// takes it.
void requireBlank(const RecordLine& line, int from, int to, tender::Findings& findings);

} // namespace check
