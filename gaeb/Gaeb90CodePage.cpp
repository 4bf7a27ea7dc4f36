#include "gaeb/Gaeb90CodePage.h"

#include <array>

namespace gaeb {
namespace {

using platform::CodePage;

// Another code page must read better than 850 by at least this much.
constexpr int kMargin = 2;

bool isAsciiLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool isGermanLetter(char16_t c)
{
    return c == u'ä' || c == u'ö' || c == u'ü' || c == u'Ä' || c == u'Ö' || c == u'Ü' || c == u'ß';
}

// Symbols a tender text uses: units, signs, typographic quotes and dashes.
bool isTenderSymbol(char16_t c)
{
    static constexpr char16_t symbols[] = u"°±×÷½¼¾§€„“”‚‘’–—…≤≥≈Øµ·";
    for (char16_t s : symbols) {
        if (s != 0 && s == c)
            return true;
    }
    return false;
}

// Letters of Western European languages that German tenders use in
// names and loan words (é, à, ç, ...); the rarer ones of the Latin-1 range
// count as doubtful.
bool isCommonLatinLetter(char16_t c)
{
    if (c < 0x00C0 || c > 0x00FF || c == 0x00D7 || c == 0x00F7)
        return false;
    static constexpr char16_t rare[] = u"õÕãÃþÞðÐýÝÿ";
    for (char16_t r : rare) {
        if (r != 0 && r == c)
            return false;
    }
    return true;
}

// How much a character read at a byte above 127 looks like German text,
// given how many letters stand right before it and whether one follows.
int weight(char16_t c, int lettersBefore, bool letterAfter)
{
    const bool inWord = lettersBefore > 0 && letterAfter;
    if (isGermanLetter(c)) {
        if (inWord || (letterAfter && lettersBefore == 0))
            return 3;
        // At the end of a word: "Maß" and "Fuß" are German, a word of one
        // letter and an umlaut ("mü") is a unit misread ("m³").
        if (lettersBefore > 1 || (lettersBefore == 1 && c == u'ß'))
            return 3;
        return 0;
    }
    if (c == u'²' || c == u'³')
        return lettersBefore > 0 && !letterAfter ? 3 : (inWord ? -2 : 1); // "m²", "m³"
    if (c == u'µ' || isTenderSymbol(c)) {
        // Inside a word a symbol is a letter misread.
        if (inWord && c != u'’' && c != u'·')
            return -2;
        return 1;
    }
    if (QChar(c).isLetter())
        return isCommonLatinLetter(c) ? 0 : -1;
    if (c >= 0x0080 && c <= 0x009F)
        return -3; // a control character: a byte the code page leaves open
    if (c >= 0x2500 && c <= 0x25FF)
        return -3; // frame and block characters
    return -2;
}

int score(CodePage page, QByteArrayView bytes)
{
    // The characters above 127 of each byte value, read once.
    std::array<char16_t, 256> read{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        read[size_t(b)] = platform::decode(page, QByteArrayView(&byte, 1)).at(0).unicode();
    }
    const auto isLetter = [&read](unsigned char b) { return b < 0x80 ? isAsciiLetter(b) : QChar(read[b]).isLetter(); };
    int total = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        const auto before = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : static_cast<unsigned char>(' ');
        const auto after = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : static_cast<unsigned char>(' ');
        // A run of one byte is a drawn line, not a word.
        if (before == b || after == b)
            continue;
        int lettersBefore = 0;
        while (lettersBefore < 3 && i - 1 - lettersBefore >= 0 && isLetter(static_cast<unsigned char>(bytes[i - 1 - lettersBefore])))
            ++lettersBefore;
        total += weight(read[b], lettersBefore, isLetter(after));
    }
    return total;
}

} // namespace

CodePage gaeb90CodePage(QByteArrayView bytes)
{
    const int cp850 = score(CodePage::Cp850, bytes);
    CodePage best = CodePage::Cp850;
    int bestScore = cp850 + kMargin - 1;
    for (CodePage other : {CodePage::Cp1252, CodePage::Cp437}) {
        const int s = score(other, bytes);
        if (s > bestScore) {
            best = other;
            bestScore = s;
        }
    }
    return best;
}

QString codePageName(CodePage page)
{
    switch (page) {
    case CodePage::Cp850:
        return QStringLiteral("Codepage 850 (DOS)");
    case CodePage::Cp1252:
        return QStringLiteral("Codepage 1252 (Windows)");
    case CodePage::Cp437:
        break;
    }
    return QStringLiteral("Codepage 437 (DOS, US)");
}

QString notCp850Text(CodePage page)
{
    return QStringLiteral("Die Texte der Datei sind in %1 geschrieben, nicht in Codepage 850, wie GAEB 90 es vorschreibt; gelesen wird "
                          "sie in %1.")
        .arg(codePageName(page));
}

} // namespace gaeb
