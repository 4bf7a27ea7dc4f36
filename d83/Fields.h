#pragma once
// The field functions shared by every record writer. Record fields are
// byte texts: one byte a character, code page 850 for texts that pass
// through ANSI2ASCII, code page 1252 for everything else.

#include <QByteArray>
#include <QString>

namespace d83 {

inline constexpr int kFieldWidth = 74; // columns 1-74; the record number follows
inline constexpr int kRecordWidth = 80;

// Number of the record line, exactly 6 digits: zero-padded on the left, the
// first 6 digits when there are more.
QByteArray satzcount(long long satznr);

// OZ field: points removed, first 9 characters, blank-padded to 9.
QString make_posnr(const QString& posnr);

// The text in code page 850, one byte a character, followed by one NUL byte
// that every caller removes (cut to the field width, or trimmed).
QByteArray ANSI2ASCII(const QString& text);

// The OZ mask of record 00 for an ordinal number such as "01.02.0010"
// ("1122PPPPI"); always 9 characters.
QString oz_schema(QString position);

// Number field: decimal digits zero-padded on the left to `width`; the first
// `width` digits when there are more.
QByteArray numberField(long long value, int width);

// Text field of `width` columns: the first `width` characters, blank-padded,
// in code page 850.
QByteArray textField(const QString& text, int width);

// Code page 1252 bytes of a text, cut or blank-padded to `width`.
QByteArray plainField(const QString& text, int width);

// Removes every character of code 32 or below from both ends.
QString trimControls(const QString& text);
QByteArray trimControls(const QByteArray& bytes);

// Upper case for ASCII letters only; other letters stay as they are.
QString asciiUpper(const QString& text);

} // namespace d83
