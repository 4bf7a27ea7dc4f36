/*
 * Checks two kinds of private temporary folder. createPrivateFolder makes a new, uniquely named
 * folder on each call, closed to group and others. userPrivateFolder gives one folder per user,
 * named from the prefix and the uid, and reuses it across calls. It takes a different folder when
 * a link, a folder open to others or a file holds that name. systemTempFolder must fall back to
 * /tmp when TMPDIR names a file, a missing or read-only folder, or nothing, and must return a
 * usable TMPDIR without its trailing slash.
 */
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

TEST(TempFolder, PrivateFolderIsNewAndOwnerOnly)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString a = platform::createPrivateFolder(parent.path(), QStringLiteral("varnelo-"));
    const QString b = platform::createPrivateFolder(parent.path(), QStringLiteral("varnelo-"));
    ASSERT_FALSE(a.isEmpty());
    // The same prefix twice must give two folders, so each name carries a unique part after the
    // prefix.
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QString error;
    // The parent "missing" does not exist, so nothing can be created; the empty result must come
    // with a message in error.
    EXPECT_TRUE(platform::createPrivateFolder(parent.filePath(QStringLiteral("missing")), QStringLiteral("x-"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The user's own folder is used again by every run; a name planted by
// someone else (a link, a folder others may enter, a file) is never used.
TEST(TempFolder, UserFolderIsReusedUnlessSomethingElseStandsThere)
{
    QTemporaryDir parent;
    const QString own = platform::userPrivateFolder(parent.path(), QStringLiteral("varnelo-"));
    EXPECT_EQ(own, parent.filePath(QStringLiteral("varnelo-%1").arg(::getuid())));
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_EQ(platform::userPrivateFolder(parent.path(), QStringLiteral("varnelo-")), own);

    // Each planting gets its own temporary parent, so the expected name is free until plant puts
    // something there.
    const auto planted = [&](const std::function<void(const QString&)>& plant) {
        QTemporaryDir other;
        const QString name = other.filePath(QStringLiteral("varnelo-%1").arg(::getuid()));
        plant(name);
        const QString chosen = platform::userPrivateFolder(other.path(), QStringLiteral("varnelo-"));
        EXPECT_FALSE(chosen.isEmpty());
        EXPECT_NE(chosen, name);
        EXPECT_FALSE(QFileInfo(chosen).isSymLink());
        // The folder taken instead must be no link, closed to others entirely and not writable by
        // the group.
        EXPECT_EQ(QFileInfo(chosen).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::WriteGroup),
                  QFile::Permissions());
    };
    // A link must be refused even though it points at the user's proper private folder.
    planted([&](const QString& name) { ASSERT_TRUE(QFile::link(own, name)); });
    planted([](const QString& name) {
        ASSERT_TRUE(QDir().mkdir(name));
        // With 0777 the folder is open to everyone, so it must not be taken as the user's own.
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
    });
    planted([](const QString& name) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    });
}

// A TMPDIR that names a file, a missing or a read-only folder is passed
// over for the system's folder; a usable one is taken.
TEST(TempFolder, AnUnusableTmpdirGivesTheSystemFolder)
{
    QTemporaryDir parent;
    const QString file = parent.filePath(QStringLiteral("datei"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString readOnly = parent.filePath(QStringLiteral("nurlesen"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0500), 0);
    const QByteArray old = qgetenv("TMPDIR");
    // For root the 0500 folder is still writable, so that one case is skipped below.
    const bool rootUser = ::geteuid() == 0; // root writes into a read-only folder
    // The empty QString sets TMPDIR to an empty value, which must also give /tmp.
    for (const QString& tmpdir : {file, parent.filePath(QStringLiteral("fehlt")), readOnly, QString()}) {
        SCOPED_TRACE(tmpdir.toStdString());
        qputenv("TMPDIR", QFile::encodeName(tmpdir));
        if (tmpdir == readOnly && rootUser)
            continue;
        EXPECT_EQ(platform::systemTempFolder(), QStringLiteral("/tmp"));
    }
    // A trailing slash is dropped: "<parent>/" must come back as parent.path().
    qputenv("TMPDIR", QFile::encodeName(parent.path() + QStringLiteral("/")));
    EXPECT_EQ(platform::systemTempFolder(), parent.path());
    qputenv("TMPDIR", old);
    ::chmod(QFile::encodeName(readOnly).constData(), 0700);
}
