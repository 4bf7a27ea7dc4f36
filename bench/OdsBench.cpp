// Opening .ods workbooks of 10,000 rows: once ending where the data ends,
// once declaring a million repeated empty rows (and columns) after it, as
// spreadsheet programs save a sheet with formatted columns. Both should
// take the same time.

#include "excel/WorkbookLoader.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <string>

namespace {

// Both workbooks hold this many data rows; row r has the ordinal "01.r", a text and the number
// 12.5.
constexpr int kDataRows = 10000;

// Builds content.xml by hand; the sheet declares 1024 columns by repetition in both variants.
std::string content(bool emptyTail)
{
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content)"
                      R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                      R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
                      R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)"
                      R"(<table:table table:name="LV"><table:table-column table:number-columns-repeated="1024"/>)";
    for (int r = 1; r <= kDataRows; ++r) {
        xml += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>01." + std::to_string(r) +
               "</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>Mauerwerk aus Kalksandstein</text:p>"
               "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"12.5\"><text:p>12,5</text:p>"
               "</table:table-cell>";
        // With the empty tail each row is padded to the declared width: 3 data cells plus 1021
        // repeated empty ones make 1024.
        if (emptyTail)
            xml += "<table:table-cell table:number-columns-repeated=\"1021\"/>";
        xml += "</table:table-row>";
    }
    // One repeated row brings the sheet to 1048576 rows: 1048576 - 10000 = 1038576 empty rows
    // after the data.
    if (emptyTail)
        xml += "<table:table-row table:number-rows-repeated=\"" + std::to_string(1048576 - kDataRows) +
               "\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>";
    return xml + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

const QString& workbook(bool emptyTail)
{
    static QTemporaryDir dir;
    static const QString files[2] = {dir.filePath(QStringLiteral("knapp.ods")), dir.filePath(QStringLiteral("leerzeilen.ods"))};
    const QString& file = files[emptyTail ? 1 : 0];
    // Each variant is written once per process, on its first use; the flag is indexed like files.
    static bool written[2] = {false, false};
    if (!written[emptyTail ? 1 : 0]) {
        written[emptyTail ? 1 : 0] = true;
        static const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
        const std::string body = content(emptyTail);
        int error = 0;
        zip_t* archive = zip_open(file.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // libzip is told not to free the buffers and reads them only in zip_close, so body and
        // mimetype must live until then.
        zip_file_add(archive, "mimetype", zip_source_buffer(archive, mimetype.data(), mimetype.size(), 0), 0);
        zip_file_add(archive, "content.xml", zip_source_buffer(archive, body.data(), body.size(), 0), 0);
        zip_close(archive);
    }
    return file;
}

void BM_OpenOds(benchmark::State& state)
{
    // Argument 0 opens the short file, 1 the one with the empty tail.
    const QString& file = workbook(state.range(0) != 0);
    for (auto _ : state) {
        const excel::LoadedWorkbook book = excel::loadWorkbook(file);
        // The last row of the first sheet is consumed so the load is not optimized away.
        benchmark::DoNotOptimize(book.sheets.front().cells.lastRow());
    }
}

} // namespace

BENCHMARK(BM_OpenOds)->ArgName("emptyTail")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
