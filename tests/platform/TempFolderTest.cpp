#include "platform/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TempFolder, PrivateFolderIsNewAndOwnerOnly)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString a = platform::createPrivateFolder(parent.path(), QStringLiteral("varnelo-"));
    const QString b = platform::createPrivateFolder(parent.path(), QStringLiteral("varnelo-"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QString error;
    EXPECT_TRUE(platform::createPrivateFolder(parent.filePath(QStringLiteral("missing")), QStringLiteral("x-"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

#include "platform/Errors.h"
#include "platform/FileWriting.h"

TEST(FileWriting, ReplacesWholeAndKnowsTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    platform::replaceFileContent(path, "neu\r\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "neu\r\n");
    EXPECT_TRUE(platform::isSameFile(path, dir.path() + QStringLiteral("/./../") + QDir(dir.path()).dirName() + QStringLiteral("/a.csv")));
    EXPECT_FALSE(platform::isSameFile(path, dir.filePath(QStringLiteral("b.csv"))));
    EXPECT_THROW(platform::replaceFileContent(dir.filePath(QStringLiteral("fehlt/a.csv")), "x"), platform::EInOutError);
}
