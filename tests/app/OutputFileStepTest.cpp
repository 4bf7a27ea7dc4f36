// Step 4: choosing the request file, its two states and the way back.

#include "WizardFixture.h"

#include "conversion/TenderSession.h"
#include "d83/RunState.h"
#include "excel/Session.h"
#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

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
        walkToStep4(tenderWorkbook());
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
    EXPECT_EQ(request.filter, QStringLiteral("Angebotsaufforderung (*.d83);;Angebotsaufforderung GAEB 90 vollständig (*.d83);;"
                                             "Angebotsaufforderung GAEB DA XML (*.x83)"));
    EXPECT_EQ(dialogs.preselectedFilters.value(1), QStringLiteral("Angebotsaufforderung (*.d83)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("d83"));
    // Without another choice the classic layout is written.
    EXPECT_EQ(conversion::tenderSession().layout(), d83::Layout::Classic);
    EXPECT_TRUE(request.confirmOverwrite);

    EXPECT_EQ(form4().Edit1->text(), expected);
    EXPECT_TRUE(QFileInfo::exists(expected));
    EXPECT_FALSE(form4().Button1->isEnabled());
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_TRUE(d83::runState().d83_file.isOpen());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputFileStep, TheChosenTypeGivesTheLayout)
{
    const struct {
        QString filter;
        d83::Layout layout;
    } choices[] = {
        {QStringLiteral("Angebotsaufforderung GAEB 90 vollständig (*.d83)"), d83::Layout::Complete},
        {QStringLiteral("Angebotsaufforderung (*.d83)"), d83::Layout::Classic},
        {QStringLiteral("Angebotsaufforderung GAEB 90 vollständig (*.d83)"), d83::Layout::Complete},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.filter.toStdString());
        dialogs.filterAnswers.push_back(choice.filter);
        chooseOutput(path(QStringLiteral("anfrage")));
        EXPECT_EQ(form4().Edit1->text(), path(QStringLiteral("anfrage.d83")));
        EXPECT_TRUE(d83::runState().d83_file.isOpen());
        EXPECT_EQ(conversion::tenderSession().layout(), choice.layout);
        // Back and forth, and the file is chosen again.
        click(form4().Button2);
        toStep4();
    }
    EXPECT_EQ(dialogs.preselectedFilters.size(), 4); // the workbook's dialog and the three above
    EXPECT_TRUE(dialogs.shown.empty());
}

// The dialog the user sees: both types listed, the classic one selected,
// and the type chosen there decides the layout.
TEST_F(OutputFileStep, TheRealDialogReportsTheChosenType)
{
    platform::WidgetDialogs real;
    platform::setDialogs(&real);
    QStringList listed;
    QString selectedAtFirst;
    bool widgetDialog = false;
    QTimer poll;
    poll.setInterval(10);
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!std::exchange(seen, true)) {
            listed = dialog->nameFilters();
            selectedAtFirst = dialog->selectedNameFilter();
            widgetDialog = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) != nullptr;
        }
        // The dialog takes a chosen name only while its name field has no
        // focus, which it may already have on a busy machine; and it is
        // answered until it has closed.
        if (QWidget* focused = dialog->focusWidget())
            focused->clearFocus();
        dialog->selectNameFilter(listed.value(1));
        dialog->selectFile(path(QStringLiteral("echt")));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll.start();
    click(form4().Button1);
    poll.stop();
    platform::setDialogs(&dialogs);

    EXPECT_TRUE(widgetDialog);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Angebotsaufforderung (*.d83)"),
                                   QStringLiteral("Angebotsaufforderung GAEB 90 vollständig (*.d83)"),
                                   QStringLiteral("Angebotsaufforderung GAEB DA XML (*.x83)")}));
    EXPECT_EQ(selectedAtFirst, listed.value(0));
    EXPECT_EQ(form4().Edit1->text(), path(QStringLiteral("echt.d83")));
    EXPECT_EQ(conversion::tenderSession().layout(), d83::Layout::Complete);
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
