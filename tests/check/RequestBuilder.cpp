/*
 * Builds GAEB 90 request files for the check's tests as fixed-width records of 80 bytes. record()
 * starts from a blank line, puts the type in the first two bytes and writes each field through
 * overwrite(). overwrite() encodes text in code page 850 and pads the line whenever a text would
 * reach past its end. numbered() writes a six-digit sequence number from column 75, and joined()
 * ends each line with CR LF. conformantFile() assembles its records first and numbers them
 * afterwards, so no record carries a number of its own.
 */
#include "RequestBuilder.h"

#include "platform/CodePage.h"

namespace checktest {

// Columns are 1-based, so `column` 1 writes from byte 0.
void overwrite(QByteArray& line, int column, const QString& text)
{
    const QByteArray bytes = platform::toCp850(text);
    // Pads with blanks only when the text would reach past the end: at column 75 with 6 bytes, 74
    // + 6 = 80 needs none on an 80-byte line, while 10 bytes need 84 - 80 = 4 blanks.
    if (line.size() < column - 1 + bytes.size())
        line.append(column - 1 + bytes.size() - line.size(), ' ');
    // After padding, the replaced range lies wholly inside the line, so the line keeps its length.
    line.replace(column - 1, bytes.size(), bytes);
}

QByteArray record(const char* type, std::initializer_list<std::pair<int, QString>> fields)
{
    QByteArray line(80, ' ');
    // A two-character type keeps the record at 80 bytes.
    line.replace(0, 2, type);
    // Fields are written in the order given, so a later field overwrites an earlier one where they
    // overlap.
    for (const auto& [column, text] : fields)
        overwrite(line, column, text);
    return line;
}

Lines numbered(Lines lines)
{
    // Counts from 1, so the first line gets "000001" and the twenty-sixth "000026" in columns
    // 75-80; numbering again overwrites the old numbers.
    for (size_t i = 0; i < lines.size(); ++i)
        overwrite(lines[i], 75, QString::number(i + 1).rightJustified(6, QLatin1Char('0')));
    return lines;
}

QByteArray joined(const Lines& lines)
{
    QByteArray bytes;
    // The last line also gets CR LF; an empty list yields empty bytes.
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The trailing comments count the records in the same order as numbered() does.
Lines conformantFile()
{
    // OZ mask of "01.0010": two characters level 1, four the position
    // number, one the index, two unused.
    return numbered({
        record("00", {{11, "83"}, {13, "L"}, {63, "11PPPPI00"}, {72, "90"}}),                        // 1
        record("01", {{3, "Neubau Kita Süd"}, {43, "16.12.26"}}),                                    // 2
        record("02", {{3, "Kindertagesstätte Am Weiher, 1. Bauabschnitt"}}),                         // 3
        record("03", {{3, "Gemeinde Großbach"}}),                                                    // 4
        record("08", {{3, "EUR"}, {9, "Euro"}}),                                                     // 5
        record("20"),                                                                                // 6
        record("26", {{6, "Arbeiten nur werktags von 7 bis 18 Uhr."}}),                              // 7
        record("11", {{3, "01"}, {12, "N"}}),                                                        // 8
        record("12", {{3, "Erdarbeiten"}}),                                                          // 9
        record("21", {{3, "010010"}, {12, "NNN"}, {24, "00000120500"}, {35, "m²"}}),                 // 10
        record("25", {{3, "Oberboden abtragen"}}),                                                   // 11
        record("26", {{6, "Oberboden in einer Stärke von 20 cm abtragen und"}}),                     // 12
        record("26", {{6, "seitlich lagern."}}),                                                     // 13
        record("21", {{3, "010020"}, {12, "ANN"}, {15, "0001"}, {24, "00000001000"}, {35, "psch"}}), // 14
        record("25", {{3, "Baugrube ausheben, Boden abfahren"}}),                                    // 15
        record("31", {{3, "01"}}),                                                                   // 16
        record("11", {{3, "02"}, {12, "N"}}),                                                        // 17
        record("12", {{3, "Mauerarbeiten im Erdgeschoss und im"}}),                                  // 18
        record("12", {{3, "Obergeschoss"}}),                                                         // 19
        record("21", {{3, "020010"}, {12, "NEN"}, {24, "00000012000"}, {35, "Stk"}}),                // 20
        record("25", {{3, "Türsturz aus Stahlbeton"}}),                                              // 21
        record("26", {{6, "Türsturz aus Stahlbeton, Auflager je 25 cm."}}),                          // 22
        record("20"),                                                                                // 23
        record("26", {{6, "Ausführung nur nach Freigabe durch die Bauleitung."}}),                   // 24
        record("31", {{3, "02"}}),                                                                   // 25
        record("99", {{22, "1900"}, {70, "00003"}}),                                                 // 26
    });
}

} // namespace checktest
