#include "platform/CodePage.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace platform {
namespace {

// What glibc's iconv knows about one single-byte code page, turned into two
// lookup tables so that converting a text costs one table access a character.
struct Table {
    std::array<char16_t, 256> toUnicode{};
    // Byte for every character of the Basic Multilingual Plane; 0 marks
    // "not in this code page" (U+0000 itself is handled apart).
    std::array<unsigned char, 0x10000> fromUnicode{};
};

char16_t decodeByte(iconv_t cd, unsigned char byte)
{
    char in[1] = {static_cast<char>(byte)};
    char out[4] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 2)
        return byte; // undefined byte: kept as the C1 control of the same number, as Windows does
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

Table buildTable(const char* iconvName)
{
    Table t;
    iconv_t cd = iconv_open("UTF-16LE", iconvName);
    for (int b = 0; b < 256; ++b)
        t.toUnicode[b] = cd == reinterpret_cast<iconv_t>(-1) ? char16_t(b) : decodeByte(cd, static_cast<unsigned char>(b));
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    // The first byte that decodes to a character wins, so the reverse table
    // is the exact inverse wherever the code page is one-to-one.
    for (int b = 255; b >= 1; --b)
        t.fromUnicode[t.toUnicode[b]] = static_cast<unsigned char>(b);
    return t;
}

const Table& table(CodePage page)
{
    static const Table cp850 = buildTable("CP850");
    static const Table cp1252 = buildTable("CP1252");
    return page == CodePage::Cp850 ? cp850 : cp1252;
}

// Stand-ins for characters that a code page lacks.
char fallback(char32_t c)
{
    switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
        return '\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
    case 0x00AB:
    case 0x00BB:
        return '"';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
        return '-';
    case 0x2026:
        return '.';
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case 0x2007:
    case 0x2009:
    case 0x202F:
        return ' ';
    default:
        return '?';
    }
}

} // namespace

QByteArray encode(CodePage page, QStringView text)
{
    const Table& t = table(page);
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            dst[n++] = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a character outside the BMP is in no single-byte code page
            dst[n++] = '?';
            continue;
        }
        const unsigned char b = t.fromUnicode[c];
        dst[n++] = b != 0 ? static_cast<char>(b) : fallback(c);
    }
    out.truncate(n);
    return out;
}

QString decode(CodePage page, QByteArrayView bytes)
{
    const Table& t = table(page);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

} // namespace platform
