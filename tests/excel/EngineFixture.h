#pragma once
// A fixture with a private folder and a freshly started engine; whatever
// instance a test leaves running is quit afterwards.

#include "excel/SpreadsheetHost.h"
#include "platform/Errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace excel::test {

inline void quitAllInstances()
{
    while (Registry::IsObjectActive(kProgId))
        Registry::attach(kProgId)->Quit();
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        quitAllInstances();
        ASSERT_TRUE(dir.isValid());
        app = Registry::start(kProgId);
    }
    void TearDown() override { quitAllInstances(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Opening the file `name` in the test folder fails with a spreadsheet
    // error whose text names the file and holds `problem`; no workbook is
    // left open.
    void expectRefused(const char* name, const char* problem)
    {
        const QString file = path(QString::fromUtf8(name));
        try {
            app->WorkbooksOpen(file);
            ADD_FAILURE() << name << " opened";
        } catch (const platform::ESpreadsheetError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(name))) << name << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(problem))) << name << ": " << e.text().toStdString();
        }
        EXPECT_THROW(app->ActiveWorkbook(), platform::ESpreadsheetError) << name;
    }

    std::shared_ptr<Worksheet> openActive(const QString& file)
    {
        app->WorkbooksOpen(file);
        return app->ActiveSheet();
    }

    QTemporaryDir dir;
    std::shared_ptr<Application> app;
};

} // namespace excel::test
