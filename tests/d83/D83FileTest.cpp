#include "d83/D83File.h"
#include "TestSupport.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using d83::D83File;

namespace {

using testsupport::readFile;

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

void writeLine(D83File& file, const QByteArray& line)
{
    file.write(line);
    file.endLine();
}

class D83FileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // The folder's entries besides the given ones: no private file may stay behind.
    QStringList leftovers() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

TEST_F(D83FileTest, ExistingFileKeepsItsContentAndModeUntilTheRunFinishes)
{
    const QString target = path("alt.d83");
    ASSERT_TRUE(testsupport::writeFile(target, "alter Inhalt"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    D83File file;
    file.open(target);
    writeLine(file, "ab");
    EXPECT_EQ(readFile(target), "alter Inhalt");
    file.finish();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile(target), "ab\r\n");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("alt.d83")});
}

TEST_F(D83FileTest, NewFileIsCreatedAtOnceWithTheModeOfANewFile)
{
    const QString target = path("neu.d83");
    const mode_t mask = ::umask(0022);
    D83File file;
    file.open(target);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(readFile(target), QByteArray());
    writeLine(file, "x");
    file.finish();
    ::umask(mask);
    EXPECT_EQ(modeOf(target), 0644u); // not the owner-only mode of the private file
    file.close();                     // closing a finished file does nothing
    EXPECT_EQ(readFile(target), "x\r\n");
}

TEST_F(D83FileTest, AnAbandonedRunLeavesTheFileAndKeepsItsRecordsBeside)
{
    const QString target = path("anfrage.d83");
    ASSERT_TRUE(testsupport::writeFile(target, "gute alte Datei"));
    D83File file;
    file.open(target);
    writeLine(file, "00");
    writeLine(file, "01");
    const QString kept = file.abandon();
    EXPECT_EQ(kept, target + QStringLiteral(".abgebrochen"));
    EXPECT_EQ(readFile(target), "gute alte Datei");
    EXPECT_EQ(readFile(kept), "00\r\n01\r\n");
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.abandon(), QString()); // once only

    // Without a record there is nothing to keep, and a new file goes again.
    const QString fresh = path("leer.d83");
    file.open(fresh);
    EXPECT_EQ(file.abandon(), QString());
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(leftovers().size(), 2); // anfrage.d83 and its .abgebrochen
}

// The placeholder of a new name is removed by every way a run can end
// without finishing, but only while it is still the empty file the run
// made: what someone else put under the name stays.
TEST_F(D83FileTest, APlaceholderGoesWhenTheRunDoesNotFinish)
{
    const QString target = path("neu.d83");
    {
        D83File file;
        file.open(target);
        writeLine(file, "00");
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(file.abandon(), target + QStringLiteral(".abgebrochen"));
        EXPECT_FALSE(QFileInfo::exists(target));
        ASSERT_TRUE(QFile::remove(target + QStringLiteral(".abgebrochen")));

        file.open(target);
        file.close(); // as the wizard's "Zurück" does
        EXPECT_FALSE(QFileInfo::exists(target));

        file.open(target);
    } // the destructor, as at the end of the program
    EXPECT_FALSE(QFileInfo::exists(target));

    D83File file;
    file.open(target);
    // Another empty file under the name (made while the placeholder exists,
    // so that it cannot be given the same inode).
    const QString other = path("anderer.d83");
    ASSERT_TRUE(testsupport::writeFile(other, ""));
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(target).constData()), 0);
    file.abandon();
    EXPECT_TRUE(QFileInfo::exists(target));
    ASSERT_TRUE(QFile::remove(target));

    file.open(target);
    ASSERT_TRUE(testsupport::writeFile(target, "von jemand anderem")); // the placeholder itself, written
    file.abandon();
    EXPECT_EQ(readFile(target), "von jemand anderem");
    ASSERT_TRUE(QFile::remove(target));

    // A finished run keeps its file, also when it is closed afterwards.
    file.open(target);
    file.finish();
    file.close();
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("neu.d83")});
}

TEST_F(D83FileTest, ALinkKeepsPointingAtTheFinishedFile)
{
    const QString real = path("echt.d83");
    const QString link = path("verweis.d83");
    ASSERT_TRUE(testsupport::writeFile(real, "alt"));
    ASSERT_TRUE(QFile::link(real, link));
    D83File file;
    file.open(link);
    writeLine(file, "neu");
    file.finish();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), "neu\r\n");
}

TEST_F(D83FileTest, NamesThatCannotTakeTheRecordsAreRefusedWithTheirReason)
{
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString name;
        const char* reason;
    } cases[] = {
        {path("fehlt/x.d83"), "existiert nicht"},
        {dir.path(), "Ordner"},
        {fifo, "keine gewöhnliche Datei"},
        {QStringLiteral("/dev/null"), "keine gewöhnliche Datei"},
        {QString(), "kein Dateiname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        D83File file;
        try {
            file.open(c.name);
            ADD_FAILURE() << "accepted";
        } catch (const platform::EInOutError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << e.text().toStdString();
        }
        EXPECT_FALSE(file.isOpen());
    }
}

TEST_F(D83FileTest, WriteFailuresRaiseInOutErrorsNamingTheFile)
{
    D83File file;
    file.write("x");
    EXPECT_THROW(file.endLine(), platform::EInOutError); // not open

    const QString target = path("voll.d83");
    file.open(target);
    {
        const testsupport::FileSizeLimit full(0);
        file.write("0123456789");
        try {
            file.endLine();
            ADD_FAILURE() << "a write beyond the size limit reported success";
        } catch (const platform::EInOutError& e) {
            EXPECT_TRUE(e.text().contains(target)) << e.text().toStdString();
        }
    }
    EXPECT_EQ(file.abandon(), QString());
    EXPECT_EQ(leftovers(), QStringList()) << "neither the private file nor the placeholder stays";
}

TEST_F(D83FileTest, ManyLinesArriveWholeAndInOrder)
{
    const QString target = path("viele.d83");
    QByteArray expected;
    D83File file;
    file.open(target);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray line = QByteArray::number(i).rightJustified(80, '0');
        file.write(line.left(30));
        file.write(line.mid(30));
        file.endLine();
        expected += line + "\r\n";
    }
    file.finish();
    EXPECT_EQ(readFile(target), expected);
}

} // namespace
