#pragma once
// A conversion run in a test: a CSV workbook opened in the embedded
// engine, an output file, a front end that records what the window would
// show.

#include "conversion/ConversionRun.h"
#include "excel/Session.h"
#include "grid/FullGrid.h"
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
    void RausNachFehler(const QString& msg) override
    {
        d83::runState().d83_file.close();
        fatal << msg;
    }
};

class RunFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString outputPath;
    excel::Session& session = excel::session();
    d83::RunState& state = d83::runState();
    TFullGrid csvReader;
    RecordingFrontEnd frontEnd;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        state.d83_file.close();
        state.record_number = 0;
        state.headline_rows = 0;
        state.open_group_oz.clear();
        state.first_group_oz.clear();
        state.first_group_title.clear();
        state.run_active = false;
        csvReader.setFixedRows(0);
        csvReader.setFixedCols(0);
        csvReader.setColCount(5);
        csvReader.setRowCount(5);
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
        session.excel_app = excel::Registry::start(excel::kProgId);
        session.excel_app->WorkbooksOpen(path);
        session.excel_sheet = session.excel_app->ActiveSheet();
        state.d83_file.open(outputPath);
    }

    ConversionRun::Outcome run(int firstRow, ConversionRun* reuse = nullptr)
    {
        ConversionRun own(csvReader, frontEnd);
        ConversionRun& r = reuse ? *reuse : own;
        r.CreateLauf({QStringLiteral("LV"), QStringLiteral("Projekt"), QStringLiteral("Kunde"), 19, firstRow});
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
