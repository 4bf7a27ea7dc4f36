// Writing whole files safely and telling names apart.

#include "TestSupport.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileWriting, ReplacesWholeAndKnowsTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    // The target does not exist yet. The bytes read back must match exactly, "\r\n" included, so
    // the content is written unchanged.
    platform::replaceFileContent(path, "neu\r\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "neu\r\n");
    // The second name goes into ".", up with "..", and back down by the folder's own name, so
    // isSameFile must compare the files themselves and not the spelled paths.
    EXPECT_TRUE(platform::isSameFile(path, dir.path() + QStringLiteral("/./../") + QDir(dir.path()).dirName() + QStringLiteral("/a.csv")));
    EXPECT_FALSE(platform::isSameFile(path, dir.filePath(QStringLiteral("b.csv"))));
    // The folder "fehlt" was never made, so the write cannot succeed; it must throw EInOutError
    // and not return quietly.
    EXPECT_THROW(platform::replaceFileContent(dir.filePath(QStringLiteral("fehlt/a.csv")), "x"), platform::EInOutError);
}

TEST(FileWriting, AFailedReplacementNamesTheSystemsReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(testsupport::writeFile(path, "alt"));
    // While this limit is in scope, the new content is longer than the limit of 2, so the
    // replacement must fail.
    const testsupport::FileSizeLimit limit(2);
    try {
        platform::replaceFileContent(path, "neuer Inhalt");
        ADD_FAILURE() << "a write beyond the size limit reported success";
    } catch (const platform::EInOutError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Fehler beim Schreiben von %1: ").arg(path))) << e.text().toStdString();
        // The text must carry the system's own reason; "Unknown error" would show that no error
        // code reached the message.
        EXPECT_FALSE(e.text().contains(QStringLiteral("Unknown error"))) << e.text().toStdString();
    }
    EXPECT_EQ(testsupport::readFile(path), "alt");
    // Exactly one file, hidden ones counted, shows that the failed write left no temporary file
    // beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
