#pragma once
// Single-byte code pages: the DOS code page 850 of the request file and the
// Windows code page 1252 of the exported sheet; code page 437 for reading
// what older programs write. Every character gives
// exactly one byte; a character a code page lacks gets a close stand-in
// (typographic quotes, dashes, ellipsis, no-break space) or "?".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace platform {

enum class CodePage { Cp850, Cp1252, Cp437 };

// One byte per character (a surrogate pair is one character).
QByteArray encode(CodePage page, QStringView text);
// The characters of `text` that the code page lacks and that become "?"
// (stand-ins such as typographic quotes do not count), each once, in the
// order found.
QList<char32_t> missingCharacters(CodePage page, QStringView text);

// One character per byte.
QString decode(CodePage page, QByteArrayView bytes);

inline QByteArray toCp850(QStringView text)
{
    return encode(CodePage::Cp850, text);
}
inline QByteArray toCp1252(QStringView text)
{
    return encode(CodePage::Cp1252, text);
}
inline QString fromCp1252(QByteArrayView bytes)
{
    return decode(CodePage::Cp1252, bytes);
}

} // namespace platform
