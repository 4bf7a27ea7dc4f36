// The Preisspiegel as a committee prints it: workbooks for four and for ten
// bidders rendered to PDF by LibreOffice (headless, a profile of its own,
// one run for both) and every page measured with poppler's pdftotext
// (the place of every word) and pdftohtml (the size of every text): no
// text below 8 pt, "OZ" and "Kurztext" on every page across, the heading
// row as tall as its wrapped headings, no label or amount cut.
//
// The test needs LibreOffice (libreoffice-calc-nogui) and poppler-utils,
// which scripts/setup.sh installs; without them it says that it skipped.
#include "TenderBuilder.h"

#include "compare/Comparison.h"
#include "compare/PriceWorkbook.h"
#include "excel/OfficeProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace comparetest;

namespace {

// Long names, as bidders have them; each has a word of its own.
const char* const kBidders[] = {
    "Dietz Bauunternehmung GmbH & Co. KG",
    "Albers Hoch- und Tiefbau GmbH",
    "Bauunternehmung Berger KG",
    "Carl Cramer Bau e.K.",
    "Eisele Straßen- und Tiefbau GmbH",
    "Fuchs Betonbau",
    "Gerber Generalunternehmer AG",
    "Hahn Ingenieurbau GmbH",
    "Ilg Schlüsselfertigbau",
    "Jäger Rohbau GmbH & Co. KG",
};

const QDate kDay(2026, 12, 17);

// `bidders` offers for the small request, the first at a hundred times the
// plain prices (totals in the millions, the widest amounts a bill has),
// each next one 3 % dearer.
compare::Comparison comparisonOf(int bidders)
{
    const char* const base[] = {"1250.00", "2000.00", "15000.00", "16000.00", "4500.00", "200000.00", "3000.00"};
    std::vector<compare::OfferInput> offers;
    for (int b = 0; b < bidders; ++b) {
        std::vector<std::string> prices;
        for (const char* price : base)
            prices.push_back((dec(price) * Decimal::fromInt(100 + 3 * b) / Decimal::fromInt(100)).toString(2).toStdString());
        std::vector<const char*> pointers;
        for (const std::string& price : prices)
            pointers.push_back(price.c_str());
        offers.push_back({QStringLiteral("/daten/angebot-%1.x84").arg(b + 1),
                          pricedOffer(smallRequest(), QString::fromUtf8(kBidders[b]), pointers),
                          {}});
    }
    return compare::compareOffers({QStringLiteral("/daten/anfrage.x83"), smallRequest()}, offers);
}

struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
using Page = std::vector<Word>;

struct Printed {
    std::vector<Page> pages;
    // The size of every text of the document in points.
    std::vector<double> textSizes;
};

// Runs a program to its end; its standard output, or why it failed.
bool run(const QString& program, const QStringList& arguments, QString* output, int seconds = 60)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        *output = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return false;
    }
    *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::vector<Page> readWords(const QString& html)
{
    std::vector<Page> pages;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const QXmlStreamAttributes a = xml.attributes();
            Word word;
            word.xMin = a.value(QLatin1String("xMin")).toDouble();
            word.yMin = a.value(QLatin1String("yMin")).toDouble();
            word.xMax = a.value(QLatin1String("xMax")).toDouble();
            word.yMax = a.value(QLatin1String("yMax")).toDouble();
            word.text = xml.readElementText();
            pages.back().push_back(word);
        }
    }
    return pages;
}

// The sizes of the fonts the texts are set in, from pdftohtml's XML at its
// largest zoom, 3 (sizes in thirds of a point).
std::vector<double> readTextSizes(const QString& xmlText)
{
    std::vector<double> sizes;
    static const QRegularExpression fontspec(QStringLiteral("<fontspec id=\"[^\"]*\" size=\"([0-9.]+)\""));
    for (const QRegularExpressionMatch& m : fontspec.globalMatch(xmlText))
        sizes.push_back(m.captured(1).toDouble() / 3);
    return sizes;
}

class PrintedPreisspiegelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        office = excel::findOfficeProgram();
        pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        pdftohtml = QStandardPaths::findExecutable(QStringLiteral("pdftohtml"));
        if (office.isEmpty() || pdftotext.isEmpty() || pdftohtml.isEmpty())
            GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) or poppler-utils missing: skipped";
        ASSERT_TRUE(dir.isValid());
    }

    // Renders the workbooks in one run of LibreOffice and reads each PDF back.
    std::vector<Printed> print(const QStringList& workbooks)
    {
        const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profil"))).toString(QUrl::FullyEncoded);
        QStringList arguments = {QStringLiteral("-env:UserInstallation=") + profile,
                                 QStringLiteral("--headless"),
                                 QStringLiteral("--invisible"),
                                 QStringLiteral("--norestore"),
                                 QStringLiteral("--nolockcheck"),
                                 QStringLiteral("--convert-to"),
                                 QStringLiteral("pdf"),
                                 QStringLiteral("--outdir"),
                                 dir.filePath(QStringLiteral("pdf"))};
        arguments << workbooks;
        QString output;
        EXPECT_TRUE(run(office, arguments, &output, 100)) << output.toStdString();
        std::vector<Printed> printed;
        for (const QString& workbook : workbooks) {
            const QString pdf = dir.filePath(QStringLiteral("pdf/%1.pdf").arg(QFileInfo(workbook).completeBaseName()));
            Printed one;
            const QString words = pdf + QStringLiteral(".html");
            EXPECT_TRUE(run(pdftotext, {QStringLiteral("-bbox"), pdf, words}, &output)) << output.toStdString();
            QFile file(words);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << words.toStdString();
            one.pages = readWords(QString::fromUtf8(file.readAll()));
            EXPECT_TRUE(run(pdftohtml,
                            {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-zoom"), QStringLiteral("3"),
                             QStringLiteral("-stdout"), pdf},
                            &output))
                << output.toStdString();
            one.textSizes = readTextSizes(output);
            printed.push_back(one);
        }
        return printed;
    }

    QString office;
    QString pdftotext;
    QString pdftohtml;
    QTemporaryDir dir;
};

const Word* find(const Page& page, const QString& text)
{
    const auto found = std::find_if(page.begin(), page.end(), [&](const Word& w) { return w.text == text; });
    return found == page.end() ? nullptr : &*found;
}

// The word `text` on the line of `on` (their middles less than 3 pt apart).
const Word* onLineOf(const Page& page, const Word& on, const QString& text)
{
    const double middle = (on.yMin + on.yMax) / 2;
    for (const Word& w : page) {
        if (w.text == text && std::abs((w.yMin + w.yMax) / 2 - middle) < 3)
            return &w;
    }
    return nullptr;
}

// Checks one printed Preisspiegel of `bidders` bidders.
void expectLegible(const Printed& printed, int bidders, int leastPagesAcross)
{
    const std::string where = std::to_string(bidders) + " bidders";
    ASSERT_FALSE(printed.pages.empty()) << where;
    ASSERT_FALSE(printed.textSizes.empty()) << where;
    // Every text of every sheet, the chart's included, at 8 pt or more.
    EXPECT_GE(*std::min_element(printed.textSizes.begin(), printed.textSizes.end()), 8.0) << where;

    // The sheet "Preisspiegel": the pages showing the bill's heading row.
    std::vector<const Page*> prices;
    for (const Page& page : printed.pages) {
        if (find(page, QStringLiteral("Kurztext")) && find(page, QStringLiteral("Erdarbeiten")))
            prices.push_back(&page);
        for (const Word& w : page)
            EXPECT_FALSE(w.text.contains(QLatin1String("###"))) << where << ": an amount too wide for its column";
    }
    ASSERT_GE(int(prices.size()), leastPagesAcross) << where;

    for (size_t p = 0; p < prices.size(); ++p) {
        const Page& page = *prices[p];
        const std::string at = where + ", page " + std::to_string(p + 1);
        // The print titles: OZ and Kurztext, and the bill's first item, on every page.
        const Word* oz = find(page, QStringLiteral("OZ"));
        const Word* shortText = find(page, QStringLiteral("Kurztext"));
        ASSERT_TRUE(oz && shortText) << at;
        EXPECT_TRUE(find(page, QStringLiteral("01.0010"))) << at;
        // The heading row holds its wrapped headings: every word of a heading
        // stands below its top and above the first row of the bill.
        double firstRowTop = 1e9;
        for (const Word& w : page) {
            if (w.text == QLatin1String("Erdarbeiten"))
                firstRowTop = std::min(firstRowTop, w.yMin);
        }
        QStringList headingWords = {QStringLiteral("EP"), QStringLiteral("GP"), QStringLiteral("Mittel"), QStringLiteral("Menge"),
                                    QStringLiteral("Einheit")};
        for (int b = 0; b < bidders; ++b)
            headingWords << QString::fromUtf8(kBidders[b]).split(QLatin1Char(' '));
        for (const Word& w : page) {
            if (headingWords.contains(w.text) && w.yMin >= shortText->yMin - 1)
                EXPECT_LE(w.yMax, firstRowTop + 0.5) << at << ": " << w.text.toStdString() << " over the first row of the bill";
        }
    }

    // Every bidder's name whole in its two headings ("EP …", "GP …").
    for (int b = 0; b < bidders; ++b) {
        for (const QString& word : QString::fromUtf8(kBidders[b]).split(QLatin1Char(' '))) {
            int seen = 0;
            for (const Page* page : prices)
                seen += int(std::count_if(page->begin(), page->end(), [&](const Word& w) { return w.text == word; }));
            EXPECT_GE(seen, 2) << where << ": " << word.toStdString() << " cut";
        }
    }

    // The labels of the header block end before their values begin.
    const Page& first = *prices.front();
    const std::pair<const char*, QString> labels[] = {
        {"Vergleichs", QStringLiteral("17.12.2026")},
        {"Angebote", QString::number(bidders)},
        {"Auftraggeber", QStringLiteral("Gemeinde")},
    };
    for (const auto& [label, value] : labels) {
        const Word* l = find(first, QString::fromUtf8(label));
        ASSERT_TRUE(l) << where << ": " << label;
        const Word* v = onLineOf(first, *l, value);
        ASSERT_TRUE(v) << where << ": " << value.toStdString();
        EXPECT_LT(l->xMax, v->xMin) << where << ": " << label << " runs into its value";
    }
}

} // namespace

TEST_F(PrintedPreisspiegelTest, LegibleOnA4ForFourAndTenBidders)
{
    const QString four = dir.filePath(QStringLiteral("vier.xlsx"));
    const QString ten = dir.filePath(QStringLiteral("zehn.xlsx"));
    compare::savePriceWorkbook(comparisonOf(4), kDay, four);
    compare::savePriceWorkbook(comparisonOf(10), kDay, ten);
    const std::vector<Printed> printed = print({four, ten});
    ASSERT_EQ(printed.size(), 2u);
    expectLegible(printed[0], 4, 2);
    expectLegible(printed[1], 10, 3);
}
