// Ending on SIGINT, SIGTERM and SIGHUP: the program's process groups are
// ended, its private files and folders removed, a placeholder that is
// still the empty file it made removed, and it exits with 128 + the
// signal's number; files it did not register stay as they are.

#include "platform/ExitCleanup.h"
#include "TestSupport.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::CleanupGuard;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ExitCleanup, ASignalEndsTheProgramAndRemovesWhatItLeftBehind)
{
    // The child forked at the statement shares the test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tabelle.csv"));
    const QString folder = dir.filePath(QStringLiteral("office-x"));
    const QString placeholder = dir.filePath(QStringLiteral("neu.d83"));
    const QString existing = dir.filePath(QStringLiteral("alt.d83"));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(testsupport::writeFile(file, "1;Pos"));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/profil")));
        ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/profil/kopie.xls"), "Kopie"));
        ASSERT_TRUE(testsupport::writeFile(placeholder, ""));
        ASSERT_TRUE(testsupport::writeFile(existing, "alte Anfrage"));
        // A process of its own group, as LibreOffice is started.
        const pid_t helper = ::fork();
        ASSERT_GE(helper, 0);
        if (helper == 0) {
            ::setpgid(0, 0);
            for (;;)
                ::pause();
        }
        ::setpgid(helper, helper);

        EXPECT_EXIT(
            {
                platform::endOnTerminationSignals();
                const CleanupGuard csv = CleanupGuard::file(file);
                const CleanupGuard office = CleanupGuard::folder(folder);
                const CleanupGuard empty = CleanupGuard::placeholder(placeholder);
                const CleanupGuard group = CleanupGuard::processGroup(helper);
                platform::SafeFile records; // the records of a run that is not finished
                records.begin(existing);
                records.append("00\r\n");
                ::kill(::getpid(), signal);
                for (;;)
                    ::pause();
            },
            ::testing::ExitedWithCode(128 + signal), "");

        int status = 0;
        ASSERT_EQ(::waitpid(helper, &status, 0), helper);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the process group was not ended";
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("alt.d83")});
        EXPECT_EQ(testsupport::readFile(existing), "alte Anfrage");
    }
}

// Only what is registered goes, and only while its guard lives; a
// placeholder that is no longer the empty file made stays.
TEST(ExitCleanup, OnlyWhatIsStillRegisteredIsRemoved)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("behalten.csv"));
    const QString removed = dir.filePath(QStringLiteral("weg.csv"));
    const QString written = dir.filePath(QStringLiteral("beschrieben.d83"));
    for (const QString& name : {kept, removed, written})
        ASSERT_TRUE(testsupport::writeFile(name, ""));
    CleanupGuard released = CleanupGuard::file(kept);
    released.release();
    const CleanupGuard active = CleanupGuard::file(removed);
    const CleanupGuard placeholder = CleanupGuard::placeholder(written);
    ASSERT_TRUE(testsupport::writeFile(written, "Sätze")); // the same file, no longer empty
    platform::cleanUpRegistered();
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("behalten.csv"), QStringLiteral("beschrieben.d83")}));
}

} // namespace
