#pragma once
// A conversion run in a test: a CSV workbook opened in the embedded
// engine, an output file, a front end that records what the window would
// show.

#include "conversion/ConversionRun.h"
#include "conversion/TenderSession.h"
#include "excel/Session.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace conversion::testing {

class RecordingFrontEnd : public RunFrontEnd {
public:
    QStringList messages;
    QStringList fatal;
    QStringList events;
    std::vector<int> rows;
    std::function<void()> onServiceEvents;

    void showMessage(const QString& text) override { messages << text; }
    void showRow(int row) override { rows.push_back(row); }
    void serviceEvents() override
    {
        if (onServiceEvents)
            onServiceEvents();
    }
    void setButtonsEnabled(bool create, bool quit) override { events << QStringLiteral("buttons %1 %2").arg(create).arg(quit); }
    void walkStarted() override { events << QStringLiteral("walk"); }
    void walkFinished() override { events << QStringLiteral("fertig"); }
    void RausNachFehler(const QString& msg) override { fatal << msg; }
    std::vector<tender::Finding> shownFindings;
    void showFindings(const tender::Findings& findings) override { shownFindings = findings; }
};

// Every run of the tests happens on this day.
inline QDate runDay()
{
    return QDate(2026, 3, 9);
}

class RunFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString outputPath;
    const platform::FixedClock clock{runDay()};
    // Every test has a session of its own, as a new program would.
    OwnedTenderSession owned;
    excel::Session& session = owned.spreadsheet;
    d83::RunState& state = owned.state;
    TenderSession& tender = owned.tender;
    RecordingFrontEnd frontEnd;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        tender.setClock(&clock);
        outputPath = dir.filePath(QStringLiteral("out.d83"));
    }

    void TearDown() override
    {
        state.d83_file.close();
        if (session.excel_app)
            session.excel_app->Quit();
        session = excel::Session();
        while (excel::Registry::IsObjectActive(excel::kProgId))
            excel::Registry::attach(excel::kProgId)->Quit();
        qunsetenv("TMPDIR");
    }

    // Opens the sheet given as CSV lines (";"-separated, sheet row 1 first)
    // as step 2 does, and creates the output file as step 4 does.
    void openSheet(const QStringList& lines)
    {
        const QString path = dir.filePath(QStringLiteral("lv.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        f.close();
        openWorkbook(path);
    }

    // Opens the workbook file as step 2 does and creates the output file as step 4 does.
    void openWorkbook(const QString& path)
    {
        tender.connectSpreadsheet([](const std::exception& e) { FAIL() << e.what(); });
        tender.openWorkbook(path);
        tender.openOutput(outputPath);
    }

    ConversionRun::Outcome run(int firstRow, ConversionRun* reuse = nullptr)
    {
        ConversionRun own(frontEnd, tender);
        ConversionRun& r = reuse ? *reuse : own;
        d83::TenderEntries entries;
        entries.lv_info = QStringLiteral("LV");
        entries.project_name = QStringLiteral("Projekt");
        entries.client_name = QStringLiteral("Kunde");
        entries.oz_start_row = firstRow;
        r.CreateLauf(entries);
        return r.outcome();
    }

    // The file that keeps the records of a run that did not finish.
    QString keptPath() const { return outputPath + QStringLiteral(".abgebrochen"); }

    // The last line of the message of a run that did not finish.
    QString keptLine() const { return QStringLiteral("\n\nDie bis zum Abbruch geschriebenen Sätze stehen in %1.").arg(keptPath()); }

    // The output's lines without CR LF, from line `from` (counted from 0) on.
    QList<QByteArray> lines(int from = 0, const QString& file = QString())
    {
        QFile f(file.isEmpty() ? outputPath : file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> all = f.readAll().split('\n');
        if (!all.isEmpty() && all.last().isEmpty())
            all.removeLast();
        for (auto& l : all) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        return all.mid(from);
    }
};

} // namespace conversion::testing
