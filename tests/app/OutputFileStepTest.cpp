// Step 4: choosing the request file, its two states and the way back.

#include "WizardFixture.h"

#include "d83/RunState.h"
#include "excel/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wizard::testing {
namespace {

// Sets or clears the immutable attribute (chattr +i), which stops root as
// well. Returns 0 or the errno of the failure.
int setImmutable(const QString& path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno;
    } else {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    ::close(fd);
    return error;
}

// An immutable file for as long as it lives; the attribute goes again so
// that the test folder can be removed.
class ImmutableFile {
public:
    explicit ImmutableFile(QString path) : path_(std::move(path)), error_(setImmutable(path_, true)) {}
    ~ImmutableFile()
    {
        if (error_ == 0)
            setImmutable(path_, false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    int error() const { return error_; }

private:
    QString path_;
    int error_;
};

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

class OutputFileStep : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        startAtStep2();
        openWorkbook(tenderWorkbook());
        toStep3();
        enterTender();
        waitForCheck();
        toStep4();
    }

    void expectWithoutFile()
    {
        EXPECT_TRUE(form4().Edit1->text().isEmpty());
        EXPECT_TRUE(form4().Button1->isEnabled());
        EXPECT_FALSE(form4().Button3->isEnabled());
        EXPECT_FALSE(d83::runState().d83_file.isOpen());
    }
};

TEST_F(OutputFileStep, NameWithoutExtensionGetsD83)
{
    expectWithoutFile();
    chooseOutput(path(QStringLiteral("anfrage")));
    const QString expected = path(QStringLiteral("anfrage.d83"));
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    const platform::FileDialogRequest& request = dialogs.fileRequests[1];
    EXPECT_EQ(request.title, QStringLiteral("Datei speichern"));
    EXPECT_EQ(request.filter, QStringLiteral("Angebotsaufforderung (*.d83)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("d83"));
    EXPECT_TRUE(request.confirmOverwrite);

    EXPECT_EQ(form4().Edit1->text(), expected);
    EXPECT_TRUE(QFileInfo::exists(expected));
    EXPECT_FALSE(form4().Button1->isEnabled());
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_TRUE(d83::runState().d83_file.isOpen());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputFileStep, FileThatCannotBeCreatedIsReported)
{
    const QString impossible = path(QStringLiteral("fehlt/anfrage.d83"));
    chooseOutput(impossible);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text,
              impossible +
                  QStringLiteral(" kann nicht erstellt werden!\n\nDer Ordner %1 existiert nicht.").arg(path(QStringLiteral("fehlt"))));
    expectWithoutFile();

    // The user can choose again.
    chooseOutput(path(QStringLiteral("anfrage.d83")));
    EXPECT_TRUE(form4().Button3->isEnabled());
}

TEST_F(OutputFileStep, TheWorkbookItselfIsRefused)
{
    const QString workbook = excel::session().workbook_path;
    QFile original(workbook);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    chooseOutput(workbook);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              workbook + QStringLiteral(" kann nicht erstellt werden!\n\nDas ist die Arbeitsmappe selbst; sie wird nicht überschrieben."));
    expectWithoutFile();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

TEST_F(OutputFileStep, ReadOnlyExistingFileIsReported)
{
    const QString locked = path(QStringLiteral("gesperrt.d83"));
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alt\r\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
    // Root (as in CI) ignores the permissions; the immutable attribute stops it.
    std::optional<ImmutableFile> immutable;
    if (writable(locked)) {
        immutable.emplace(locked);
        if (immutable->error() != 0)
            GTEST_SKIP() << "the permissions do not stop this user and the file system refuses the immutable attribute: "
                         << std::strerror(immutable->error());
    }
    ASSERT_FALSE(writable(locked));

    chooseOutput(locked);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(locked + QStringLiteral(" kann nicht erstellt werden!\n\n")))
        << dialogs.shown[0].text.toStdString();
    expectWithoutFile();
    EXPECT_EQ(readFile(locked), QByteArray("alt\r\n"));
}

TEST_F(OutputFileStep, FolderOfThatNameIsReported)
{
    const QString folder = path(QStringLiteral("ordner.d83"));
    ASSERT_TRUE(QDir().mkdir(folder));
    chooseOutput(folder);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              folder + QStringLiteral(" kann nicht erstellt werden!\n\nDer Name bezeichnet einen Ordner, keine Datei."));
    expectWithoutFile();
}

// A pipe would block the run for ever (devices are refused the same way,
// shown by the command-line catalogue).
TEST_F(OutputFileStep, PipeIsRefused)
{
    const QString pipe = path(QStringLiteral("pipe.d83"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    chooseOutput(pipe);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("keine gewöhnliche Datei"))) << dialogs.shown[0].text.toStdString();
    expectWithoutFile();
}

TEST_F(OutputFileStep, ExistingFileKeepsItsContentWhenTheUserGoesBack)
{
    const QString existing = path(QStringLiteral("vorhanden.d83"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bisheriger Inhalt\r\n");
    file.close();

    chooseOutput(existing);
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_EQ(readFile(existing), QByteArray("bisheriger Inhalt\r\n"));

    click(form4().Button2); // back to step 3
    expectWithoutFile();
    EXPECT_EQ(form4().ListView1->rowCount(), 0);
    EXPECT_EQ(readFile(existing), QByteArray("bisheriger Inhalt\r\n"));

    // Forward again and the same name once more.
    toStep4();
    chooseOutput(existing);
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
    form4().close(); // ends the program
    EXPECT_EQ(endRequests, 1);
    EXPECT_FALSE(d83::runState().d83_file.isOpen());
    EXPECT_EQ(readFile(existing), QByteArray("bisheriger Inhalt\r\n"));
}

TEST_F(OutputFileStep, NewFileStaysEmptyAfterGoingBack)
{
    const QString fresh = path(QStringLiteral("neu.d83"));
    chooseOutput(fresh);
    click(form4().Button2);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
}

TEST_F(OutputFileStep, CancelledSaveDialogChangesNothing)
{
    dialogs.fileAnswers.push_back(std::nullopt);
    click(form4().Button1);
    expectWithoutFile();
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputFileStep, WeiterShowsTheTotalOfStep5)
{
    chooseOutput(path(QStringLiteral("anfrage.d83")));
    toStep5();
    EXPECT_EQ(visibleStep(), &form5());
    EXPECT_EQ(form5().pos(), form4().pos());
}

} // namespace
} // namespace wizard::testing
