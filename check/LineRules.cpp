#include "check/LineRules.h"

#include "check/RuleIds.h"
#include "gaeb/Gaeb90CodePage.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace check {
namespace {

constexpr int kLineWidth = 80;

void checkLength(const RecordLine& line, tender::Findings& findings)
{
    const auto length = static_cast<int>(line.bytes.size());
    if (length == kLineWidth)
        return;
    const QString rule = QLatin1String(rule::kLineLength);
    if (length == 0)
        findings.push_back(errorAt(line, 0, 0, QStringLiteral("Leere Zeile: jede Zeile ist ein Satz von 80 Zeichen"), rule));
    else if (length < kLineWidth)
        findings.push_back(errorAt(line, length + 1, kLineWidth, QStringLiteral("Zeile hat %1 statt 80 Zeichen").arg(length), rule));
    else
        findings.push_back(errorAt(line, kLineWidth + 1, length, QStringLiteral("Zeile hat %1 statt 80 Zeichen").arg(length), rule));
}

// GAEB 90 counts records, not line ends: CR LF, LF and CR are all read.
// Only a last record without any line end is worth a word, as some
// programs lose it.
void checkEnding(const RecordLine& line, tender::Findings& findings)
{
    if (!line.ending.isEmpty())
        return;
    findings.push_back(warningAt(line, 0, 0, QStringLiteral("Letzte Zeile endet ohne Zeilenende"), QLatin1String(rule::kLineEnd)));
}

// One finding per line, at its first control character.
void checkControlCharacters(const RecordLine& line, tender::Findings& findings)
{
    for (qsizetype i = 0; i < line.bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line.bytes[i]);
        if (byte >= 0x20 && byte != 0x7F)
            continue;
        const int column = static_cast<int>(i) + 1;
        const QString code = QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        findings.push_back(errorAt(line, column, column, QStringLiteral("Steuerzeichen 0x%1 in Spalte %2").arg(code).arg(column),
                                   QLatin1String(rule::kControlChar)));
        return;
    }
}

// Every byte has a character in code page 850, so a file in another code
// page shows itself only by what its bytes become: umlauts of code page
// 1252 and every letter of UTF-8 beyond ASCII turn into frame and block
// characters, which no tender text holds. One warning for the whole file.
bool isFrameCharacter(QChar c)
{
    return c.unicode() >= 0x2500 && c.unicode() <= 0x25FF;
}

// A file whose bytes read clearly better in another code page than in
// 850 is named with that code page, once, at its first line beyond ASCII.
bool checkOtherCodePage(const RecordFile& file, tender::Findings& findings)
{
    // A line checked on its own (as a run writes it) is too little to
    // tell a code page by.
    if (file.lines.size() < 2)
        return false;
    const platform::CodePage page = gaeb::gaeb90CodePage(file.data);
    if (page == platform::CodePage::Cp850)
        return false;
    for (const RecordLine& line : file.lines) {
        const auto high = std::find_if(line.bytes.begin(), line.bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (high == line.bytes.end())
            continue;
        const int column = static_cast<int>(high - line.bytes.begin()) + 1;
        QString text = gaeb::notCp850Text(page);
        text.chop(1); // findings of the check end without a full stop
        findings.push_back(warningAt(line, column, column, text, QLatin1String(rule::kCodePage)));
        break;
    }
    return true;
}

void checkCodePage(const RecordFile& file, tender::Findings& findings)
{
    if (checkOtherCodePage(file, findings))
        return;
    const RecordLine* first = nullptr;
    int firstColumn = 0;
    QChar character;
    int lineCount = 0;
    for (const RecordLine& line : file.lines) {
        const QString text = platform::decode(platform::CodePage::Cp850, line.bytes);
        const auto found = std::find_if(text.begin(), text.end(), isFrameCharacter);
        if (found == text.end())
            continue;
        ++lineCount;
        if (!first) {
            first = &line;
            firstColumn = static_cast<int>(found - text.begin()) + 1;
            character = *found;
        }
    }
    if (!first)
        return;
    const auto byte = static_cast<unsigned char>(first->bytes[firstColumn - 1]);
    QString text = QStringLiteral("Rahmenzeichen \"%1\" (Byte 0x%2) in einem Text: die Datei ist wohl nicht in Codepage 850 geschrieben")
                       .arg(character)
                       .arg(QString::number(byte, 16).toUpper());
    if (lineCount > 1)
        text += QStringLiteral(" (%1 Zeilen betroffen)").arg(lineCount);
    findings.push_back(warningAt(*first, firstColumn, firstColumn, text, QLatin1String(rule::kCodePage)));
}

void checkType(const RecordLine& line, tender::Findings& findings)
{
    if (isKnownRecordType(line.type()))
        return;
    if (isFreeRecordType(line.type())) {
        findings.push_back(warningAt(line, 1, 2,
                                     QStringLiteral("Satzart \"%1\" ist frei verwendbar; sie wird nicht gelesen").arg(line.typeText()),
                                     QLatin1String(rule::kRecordType)));
        return;
    }
    findings.push_back(errorAt(line, 1, 2, QStringLiteral("Satzart \"%1\" gibt es in GAEB 90 nicht").arg(line.typeText()),
                               QLatin1String(rule::kRecordType)));
}

} // namespace

void checkLines(const RecordFile& file, tender::Findings& findings)
{
    if (file.lines.empty()) {
        tender::Finding empty;
        empty.severity = tender::Severity::Error;
        empty.text = QStringLiteral("Die Datei ist leer");
        empty.rule = QLatin1String(rule::kEmptyFile);
        findings.push_back(empty);
        return;
    }
    for (const RecordLine& line : file.lines) {
        checkLength(line, findings);
        checkEnding(line, findings);
        checkControlCharacters(line, findings);
        if (line.isRecord())
            checkType(line, findings);
    }
    checkCodePage(file, findings);
}

} // namespace check
