#pragma once
// A fixture with a private folder and a freshly started engine; whatever
// instance a test leaves running is quit afterwards.

#include "excel/SpreadsheetHost.h"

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
    std::shared_ptr<Worksheet> openActive(const QString& file)
    {
        app->WorkbooksOpen(file);
        return app->ActiveSheet();
    }

    QTemporaryDir dir;
    std::shared_ptr<Application> app;
};

} // namespace excel::test
