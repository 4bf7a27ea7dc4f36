// Speed and memory of the conversion on a large tender: 100,000 sheet rows
// of groups, positions and long-text lines.
//
//   varnelo-bench [--benchmark_filter=...]
//
// Each benchmark reports the peak resident memory while it ran (peak_MB),
// the conversions also the number of findings shown. Rows: 100,000, or as
// many as VARNELO_BENCH_ROWS says; VARNELO_BENCH_WORKBOOK=FILE keeps the
// generated workbook there.

#include "conversion/ConversionRun.h"
#include "conversion/SheetExport.h"
#include "conversion/TenderSession.h"
#include "excel/Session.h"
#include "grid/CsvTable.h"
#include "platform/Regional.h"
#include "support/WorkbookWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

namespace {

// 100,000 sheet rows, or as many as VARNELO_BENCH_ROWS says (to see how
// the peak grows with the sheet).
const int kRows = qEnvironmentVariableIsSet("VARNELO_BENCH_ROWS") ? qEnvironmentVariableIntValue("VARNELO_BENCH_ROWS") : 100000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The generated tender: headings, "Position-Nr.", then groups of 50
// positions, each with two long-text lines. Written row by row, so that
// generating it leaves the process's peak memory to the conversion.
const QString& largeWorkbook()
{
    static const QString path = [] {
        using testsupport::Cell;
        // VARNELO_BENCH_WORKBOOK names a file to keep it in (to run
        // varnelo-convert on the same workbook); else it lives in a folder
        // of its own that goes at the end.
        const QString kept = qEnvironmentVariable("VARNELO_BENCH_WORKBOOK");
        const QString file = kept.isEmpty() ? workDir().filePath(QStringLiteral("gross.xlsx")) : kept;
        testsupport::WorkbookWriter book(file, testsupport::WorkbookWriter::Mode::Streaming);
        const int lv = book.addSheet(QStringLiteral("LV"));
        book.writeRow(lv, 1, {"Ausschreibung Großprojekt"});
        book.writeRow(lv, 2, {"Position-Nr.", "Text"});
        const Cell longText = "Mauerwerk der Innenwände aus Kalksandsteinen, Steinfestigkeitsklasse 12, Rohdichteklasse 2,0, "
                              "in Dünnbettmörtel versetzt, einschließlich aller Anschlüsse.";
        const Cell lastLine = "Wanddicke 17,5 cm; Höhe bis 3,00 m.";
        int group = 0;
        for (int row = 3; row <= kRows;) {
            ++group;
            const QString groupOz = QString::number(group) + QLatin1Char('.');
            book.writeRow(lv, row++, {groupOz, QStringLiteral("LV-Gruppe Bauabschnitt ") + QString::number(group)});
            for (int p = 1; p <= 50 && row + 2 <= kRows; ++p) {
                book.writeRow(lv, row++,
                              {groupOz + QString::number(p * 10), "Mauerwerk aus Kalksandstein NNN", testsupport::num(12.5 + p), "m²"});
                book.writeRow(lv, row++, {{}, longText});
                book.writeRow(lv, row++, {{}, lastLine});
            }
        }
        const QString failure = book.close();
        if (!failure.isEmpty())
            qFatal("cannot write the benchmark's workbook: %s", qPrintable(failure));
        return file;
    }();
    return path;
}

void openWorkbook(conversion::TenderSession& tender)
{
    tender.connectSpreadsheet({});
    tender.openWorkbook(largeWorkbook());
}

void closeWorkbook(conversion::TenderSession& tender)
{
    excel::Session& s = tender.spreadsheet();
    s.excel_sheet.reset();
    s.excel_app.reset();
    while (excel::Registry::IsObjectActive(excel::kProgId))
        excel::Registry::attach(excel::kProgId)->Quit();
}

// The peak resident memory counts from the start of each benchmark, after
// the workbook was generated, so that neither generating it nor the
// benchmarks before count: the kernel is told to start the peak afresh.
// Where it cannot be (no /proc), the process's peak is reported.
void startPeak()
{
    largeWorkbook();
    malloc_trim(0); // the generator's freed memory goes back, as a fresh program has none of it
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void reportPeak(benchmark::State& state)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("VmHWM:")) {
                state.counters["peak_MB"] = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
                return;
            }
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class SilentFrontEnd : public conversion::RunFrontEnd {
public:
    void showMessage(const QString& text) override { fprintf(stderr, "%s\n", qPrintable(text)); }
    void showRow(int) override {}
    void serviceEvents() override {}
    void setButtonsEnabled(bool, bool) override {}
    void walkStarted() override {}
    void walkFinished() override {}
    void RausNachFehler(const QString& msg) override { fprintf(stderr, "%s\n", qPrintable(msg)); }
    void showFindings(const tender::Findings& findings) override { shownFindings = findings.size(); }

    // How many findings the last run showed.
    size_t shownFindings = 0;
};

void BM_OpenWorkbook(benchmark::State& state)
{
    startPeak();
    conversion::OwnedTenderSession session;
    for (auto _ : state) {
        openWorkbook(session.tender);
        state.PauseTiming();
        closeWorkbook(session.tender);
        state.ResumeTiming();
    }
    reportPeak(state);
}

void BM_ExportSheet(benchmark::State& state)
{
    startPeak();
    SilentFrontEnd frontEnd;
    conversion::OwnedTenderSession session;
    for (auto _ : state) {
        state.PauseTiming();
        openWorkbook(session.tender);
        const QString csv = conversion::makeTempCsvPath();
        state.ResumeTiming();
        benchmark::DoNotOptimize(conversion::ExportSheet(csv, session.spreadsheet, session.state, frontEnd));
        state.PauseTiming();
        closeWorkbook(session.tender);
        state.ResumeTiming();
    }
    reportPeak(state);
}

void BM_LoadRows(benchmark::State& state)
{
    startPeak();
    SilentFrontEnd frontEnd;
    conversion::OwnedTenderSession session;
    openWorkbook(session.tender);
    const QString csv = conversion::makeTempCsvPath();
    conversion::ExportSheet(csv, session.spreadsheet, session.state, frontEnd);
    closeWorkbook(session.tender);
    for (auto _ : state) {
        gridstore::CsvTable rows(5);
        rows.load(csv, platform::regional().listSeparator);
        benchmark::DoNotOptimize(rows.rowCount());
    }
    reportPeak(state);
}

// What "&Datei erstellen" does: export, then for the classic layout load,
// header, walk, trailer; for the complete layout and GAEB DA XML the tender
// model built from the sheet and rendered, each with the check of what was
// written. The argument is the format (0 classic, 1 complete, 2 X83).
void BM_FullConversion(benchmark::State& state)
{
    startPeak();
    SilentFrontEnd frontEnd;
    const conversion::OutputFormat formats[] = {conversion::OutputFormat::D83Classic, conversion::OutputFormat::D83Complete,
                                                conversion::OutputFormat::X83};
    const conversion::OutputFormat format = formats[state.range(0)];
    const QString output =
        workDir().filePath(format == conversion::OutputFormat::X83 ? QStringLiteral("gross.x83") : QStringLiteral("gross.d83"));
    conversion::OwnedTenderSession session;
    for (auto _ : state) {
        state.PauseTiming();
        openWorkbook(session.tender);
        session.tender.openOutput(output, format);
        conversion::ConversionRun run(frontEnd, session.tender);
        d83::TenderEntries entries;
        entries.lv_info = QStringLiteral("LV");
        entries.project_name = QStringLiteral("Großprojekt");
        entries.client_name = QStringLiteral("Bauherr");
        entries.oz_start_row = 3;
        state.ResumeTiming();
        run.CreateLauf(entries);
        state.PauseTiming();
        if (run.outcome() != conversion::ConversionRun::Outcome::Finished)
            state.SkipWithError("conversion did not finish");
        state.counters["findings"] = static_cast<double>(frontEnd.shownFindings);
        closeWorkbook(session.tender);
        state.ResumeTiming();
    }
    reportPeak(state);
}

} // namespace

BENCHMARK(BM_OpenWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullConversion)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("LC_ALL"))
        qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
