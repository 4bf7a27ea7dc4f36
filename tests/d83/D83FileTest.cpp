#include "TestSupport.h"
#include "d83/D83File.h"
#include "platform/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using d83::D83File;

namespace {
using testsupport::readFile;
} // namespace

TEST(D83File, ExistingFileKeepsItsContentUntilTheFirstLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alt.d83"));
    ASSERT_TRUE(testsupport::writeFile(path, "alter Inhalt"));
    D83File file;
    file.open(path);
    file.close();
    EXPECT_EQ(readFile(path), "alter Inhalt");

    file.open(path);
    file.write("ab");
    file.endLine();
    file.close();
    EXPECT_EQ(readFile(path), "ab\r\n");
}

TEST(D83File, NewFileIsCreatedAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("neu.d83"));
    D83File file;
    file.open(path);
    EXPECT_TRUE(QFile::exists(path));
    file.close();
    file.close(); // closing twice does nothing
}

TEST(D83File, FailuresRaiseInOutErrors)
{
    D83File file;
    EXPECT_THROW(file.open(QStringLiteral("/nonexistent-folder/x.d83")), platform::EInOutError);
    file.write("x");
    EXPECT_THROW(file.endLine(), platform::EInOutError); // not open
    file.open(QStringLiteral("/dev/full"));
    file.write("0123456789");
    try {
        file.endLine();
        FAIL() << "write to a full device reported success";
    } catch (const platform::EInOutError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("/dev/full")));
    }
}

TEST(D83File, ManyLinesArriveWholeAndInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("viele.d83"));
    QByteArray expected;
    D83File file;
    file.open(path);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray line = QByteArray::number(i).rightJustified(80, '0');
        file.write(line.left(30));
        file.write(line.mid(30));
        file.endLine();
        expected += line + "\r\n";
    }
    file.finish();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile(path), expected);
}
