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
    EXPECT_EQ(QFileInfo(a).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QString error;
    EXPECT_TRUE(platform::createPrivateFolder(parent.filePath(QStringLiteral("missing")), QStringLiteral("x-"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
