/*
 * Loads a CSV file into a sheet whose cells are all text. readCsv checks that the file exists, its
 * size and read errors, then decodes the bytes through decodeCsvText. parseCsv then splits the
 * text into rows and fields in one pass.
 */
#include "excel/CsvImport.h"

#include "excel/CsvDecoding.h"
#include "excel/LoadFailure.h"

#include <QFile>
#include <QFileInfo>

namespace excel {
namespace {
constexpr qint64 kMaxCsvBytes = qint64(512) << 20;
}

SheetCells parseCsv(QStringView text, QChar separator)
{
    SheetCells cells;
    PooledTexts texts(cells);
    int row = 1;
    int column = 1;
    QString field;
    bool quotedField = false;
    auto flush = [&] {
        // An empty field stores no cell but still advances the column, and fields beyond kMaxRows
        // or kMaxColumns are dropped without notice.
        if (!field.isEmpty() && row <= kMaxRows && column <= kMaxColumns) {
            Cell cell;
            cell.kind = CellKind::Text;
            cell.column = std::uint16_t(column);
            cell.text = texts.add(field);
            cells.put(row, cell);
        }
        field.clear();
        quotedField = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A quote opens a quoted field only at a field's start; anywhere else it is kept as text.
        // Text after the closing quote is appended, so "ab"c reads as abc. quotedField stops a
        // quote right after "" from opening a second quoted part. An unclosed quote runs to the
        // end of the text.
        if (c == u'"' && field.isEmpty() && !quotedField) {
            // A quoted field runs to the next quote that is not doubled.
            quotedField = true;
            for (++i; i < n; ++i) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field.append(u'"');
                        ++i;
                    } else {
                        break;
                    }
                } else {
                    field.append(text[i]);
                }
            }
            continue;
        }
        if (c == separator) {
            flush();
            ++column;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break, and so does a lone CR or LF; a final line break adds
            // no row of cells.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            flush();
            ++row;
            column = 1;
        } else {
            field.append(c);
        }
    }
    flush();
    return cells;
}

LoadedWorkbook readCsv(const QString& path, QChar separator)
{
    QFile file(path);
    if (!file.exists())
        throw LoadFailure(LoadFailure::Reason::NotFound);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadFailure(LoadFailure::Reason::Unreadable, file.errorString());
    if (file.size() > kMaxCsvBytes)
        throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Die Datei ist größer als %1 MB.").arg(kMaxCsvBytes >> 20));
    // One byte past the limit is requested, so a file that grew after the size check is still
    // caught.
    const QByteArray bytes = file.read(kMaxCsvBytes + 1);
    if (bytes.size() > kMaxCsvBytes)
        throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Die Datei ist größer als %1 MB.").arg(kMaxCsvBytes >> 20));
    if (file.error() != QFileDevice::NoError)
        throw LoadFailure(LoadFailure::Reason::Unreadable, file.errorString());
    const QString text = decodeCsvText(bytes);
    LoadedWorkbook wb;
    wb.sheets.push_back({QFileInfo(path).completeBaseName(), parseCsv(text, separator)});
    return wb;
}

} // namespace excel
