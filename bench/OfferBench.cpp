// Speed and memory of the bidder's side on a large request, side by side
// with importing the same request to a workbook:
//
//   varnelo-offer-bench [--benchmark_filter=...]
//
// BM_ImportToWorkbook reads the request and writes its import workbook (as
// the wizard does with a GAEB file), BM_Prepare writes the workbook to fill
// in, BM_Make reads the request and a filled workbook and writes the offer
// (X84), read back and compared. Each reports the peak resident memory
// while it ran (peak_MB). Items: 100,000, or as many as
// VARNELO_BENCH_ITEMS says.

#include "gaeb/GaebFile.h"
#include "offer/FilledWorkbook.h"
#include "offer/OfferFile.h"
#include "offer/OfferWorkbook.h"
#include "offer/RequestFile.h"
#include "workbook/GaebImport.h"
#include "x83/TenderWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

const int kItems = qEnvironmentVariableIsSet("VARNELO_BENCH_ITEMS") ? qEnvironmentVariableIntValue("VARNELO_BENCH_ITEMS") : 100000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString workPath(const char* name)
{
    return QDir(workDir().path()).filePath(QString::fromLatin1(name));
}

// The request: groups of 500 items, each with a short text and a
// paragraph of long text, written by our own X83 writer.
const QString& largeRequest()
{
    static const QString path = [] {
        tender::Tender t;
        t.header.lvInfo = QStringLiteral("Großprojekt");
        t.header.project = QStringLiteral("Neubau Schulzentrum");
        t.header.client.name = QStringLiteral("Stadt Musterstadt");
        t.header.currencyCode = QStringLiteral("EUR");
        t.header.currencyName = QStringLiteral("Euro");
        t.header.vatPercent = tender::Decimal::fromInt(19);
        t.header.fileDate = QDate(2026, 12, 1);
        t.header.fileTime = QTime(8, 0);
        t.breakdown.levels = {{tender::BreakdownLevel::Type::Level, 3, true, QString()},
                              {tender::BreakdownLevel::Type::Item, 4, true, QString()}};
        const int groups = (kItems + 499) / 500;
        int made = 0;
        for (int g = 1; g <= groups; ++g) {
            tender::Level level;
            level.ordinalPart = QStringLiteral("%1").arg(g, 3, 10, QLatin1Char('0'));
            level.title = QStringLiteral("Gruppe %1").arg(g);
            for (int i = 1; i <= 500 && made < kItems; ++i, ++made) {
                tender::Item item;
                const QString part = QStringLiteral("%1").arg(i * 10, 4, 10, QLatin1Char('0'));
                item.ordinalParts = {level.ordinalPart, part};
                item.ordinal = item.ordinalParts.join(QLatin1Char('.'));
                item.quantity = tender::Decimal::fromMillionths((i % 97 + 1) * 1'250'000);
                item.unit = QStringLiteral("m2");
                item.shortText = QStringLiteral("Mauerwerk Innenwand %1").arg(i);
                item.longText = {QStringLiteral("Kalksandstein, Steinfestigkeitsklasse 12, in Dünnbettmörtel versetzt.")};
                level.addItem(std::move(item));
            }
            t.boq.addLevel(std::move(level));
        }
        const QString file = workPath("gross.x83");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        x83::writeTender(t, out);
        return file;
    }();
    return path;
}

// The workbook to fill in with a price in every row, written once.
const QString& filledWorkbook()
{
    static const QString path = [] {
        const offer::RequestFile request = offer::readRequest(largeRequest());
        offer::WorkbookValues values;
        values.bidder = QStringLiteral("Bau Albers GmbH");
        values.items.resize(request.items.size());
        for (size_t i = 0; i < values.items.size(); ++i)
            values.items[i].unitPrice = tender::Decimal::fromCents(std::int64_t(1000 + i % 5000));
        const QString file = workPath("ausgefuellt.xlsx");
        offer::writeOfferWorkbook(request, file, &values);
        return file;
    }();
    return path;
}

// As a fresh program: what setting up freed goes back, and the peak
// starts again from what is resident now.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void reportPeak(benchmark::State& state)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) {
            state.counters["peak_MB"] = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
            return;
        }
    }
}

void BM_ImportToWorkbook(benchmark::State& state)
{
    const QString request = largeRequest();
    resetPeak();
    for (auto _ : state) {
        const gaeb::ReadResult read = gaeb::readFile(request);
        workbook::writeWorkbookFile(read.tender, workPath("import.xlsx"));
    }
    reportPeak(state);
}

void BM_Prepare(benchmark::State& state)
{
    const QString request = largeRequest();
    resetPeak();
    for (auto _ : state) {
        const offer::RequestFile file = offer::readRequest(request);
        offer::writeOfferWorkbook(file, workPath("zum-ausfuellen.xlsx"));
    }
    reportPeak(state);
}

void BM_Make(benchmark::State& state)
{
    const QString request = largeRequest();
    const QString workbook = filledWorkbook();
    resetPeak();
    for (auto _ : state) {
        const offer::RequestFile file = offer::readRequest(request);
        const offer::FilledWorkbook filled = offer::readFilledWorkbook(workbook);
        offer::OfferFileOptions options;
        options.date = QDate(2026, 12, 17);
        options.time = QTime(9, 30);
        const offer::MadeOffer made = offer::makeOfferFile(file, filled, workPath("angebot.x84"), {}, options);
        if (!made.written)
            state.SkipWithError("nothing written");
    }
    reportPeak(state);
}

} // namespace

BENCHMARK(BM_ImportToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Make)->Unit(benchmark::kMillisecond)->Iterations(2);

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
