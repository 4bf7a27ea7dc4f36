// Step 4: choosing the request file, its two states and the way back.

#include "WizardFixture.h"

#include "app/RecentFolders.h"
#include "conversion/OutputFormat.h"
#include "conversion/RequestFileChoice.h"
#include "conversion/TenderSession.h"
#include "excel/Session.h"
#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <cerrno>
#include <cstring>
#include <functional>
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
        EXPECT_FALSE(session().isOutputOpen());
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
    EXPECT_EQ(request.filter, QStringLiteral("GAEB 90 klassisch (*.d83);;GAEB 90 vollständig (*.d83);;"
                                             "GAEB DA XML (*.x83)"));
    EXPECT_EQ(dialogs.preselectedFilters.value(1), QStringLiteral("GAEB 90 klassisch (*.d83)"));
    // The extension follows the chosen type, so the dialog adds none of its own.
    EXPECT_EQ(request.defaultSuffix, QString());
    // With no folder remembered the dialog starts beside the workbook.
    EXPECT_EQ(request.directory, QFileInfo(spreadsheet().workbook_path).absolutePath());
    // Without another choice the classic layout is written.
    EXPECT_EQ(session().layout(), d83::Layout::Classic);
    // The dialog asks nothing about an existing name: the step asks itself,
    // after refusing the GAEB file the tender came from.
    EXPECT_FALSE(request.confirmOverwrite);

    EXPECT_EQ(form4().Edit1->text(), expected);
    EXPECT_TRUE(QFileInfo::exists(expected));
    EXPECT_FALSE(form4().Button1->isEnabled());
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_TRUE(session().isOutputOpen());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputFileStep, TheChosenTypeGivesTheLayout)
{
    const struct {
        QString filter;
        d83::Layout layout;
    } choices[] = {
        {QStringLiteral("GAEB 90 vollständig (*.d83)"), d83::Layout::Complete},
        {QStringLiteral("GAEB 90 klassisch (*.d83)"), d83::Layout::Classic},
        {QStringLiteral("GAEB 90 vollständig (*.d83)"), d83::Layout::Complete},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.filter.toStdString());
        dialogs.filterAnswers.push_back(choice.filter);
        chooseOutput(path(QStringLiteral("anfrage")));
        EXPECT_EQ(form4().Edit1->text(), path(QStringLiteral("anfrage.d83")));
        EXPECT_TRUE(session().isOutputOpen());
        EXPECT_EQ(session().layout(), choice.layout);
        // Back and forth, and the file is chosen again.
        click(form4().Button2);
        toStep4();
    }
    EXPECT_EQ(dialogs.preselectedFilters.size(), 4); // the workbook's dialog and the three above
    EXPECT_TRUE(dialogs.shown.empty());
}

// The dialog the user sees, answered as a user would: its types listed,
// the classic one selected at first, and the type chosen there decides
// the extension a bare name gets and the format written. Every box it or
// the step puts up is answered too; their texts are kept.
class RealSaveDialog {
public:
    // Chooses the type at `typeIndex` and gives `name` (from `folder`; an
    // empty name leaves the folder as it is).
    RealSaveDialog(int typeIndex, QString name, QString folder = QString())
        : typeIndex_(typeIndex), name_(std::move(name)), folder_(std::move(folder))
    {
    }

    void answerWhile(const std::function<void()>& action)
    {
        platform::WidgetDialogs real;
        platform::setDialogs(&real);
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] { answer(); });
        poll.start();
        action();
        poll.stop();
        platform::setDialogs(nullptr);
    }

    QStringList listed;
    QString selectedAtFirst;
    bool widgetDialog = false;
    QStringList boxTexts;

private:
    void answer()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (boxTexts.isEmpty() || boxTexts.back() != box->text())
                boxTexts << box->text();
            box->accept();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!std::exchange(seen_, true)) {
            listed = dialog->nameFilters();
            selectedAtFirst = dialog->selectedNameFilter();
            widgetDialog = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) != nullptr;
        }
        // The dialog takes a chosen name only while its name field has no
        // focus, which it may already have on a busy machine; and it is
        // answered until it has closed.
        if (QWidget* focused = dialog->focusWidget())
            focused->clearFocus();
        dialog->selectNameFilter(listed.value(typeIndex_));
        if (!folder_.isNull())
            dialog->setDirectory(folder_);
        dialog->selectFile(name_);
        QMetaObject::invokeMethod(dialog, "accept");
    }

    int typeIndex_;
    QString name_;
    QString folder_;
    bool seen_ = false;
};

TEST_F(OutputFileStep, TheRealDialogReportsTheChosenType)
{
    const struct {
        int typeIndex;
        QString name;
        QString written;
        conversion::OutputFormat format;
    } choices[] = {
        {1, QStringLiteral("echt"), QStringLiteral("echt.d83"), conversion::OutputFormat::D83Complete},
        // The dialog's own default suffix once made this "xml.d83" with XML inside.
        {2, QStringLiteral("xml"), QStringLiteral("xml.x83"), conversion::OutputFormat::X83},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name.toStdString());
        RealSaveDialog real(choice.typeIndex, path(choice.name));
        real.answerWhile([this] { click(form4().Button1); });
        EXPECT_TRUE(real.widgetDialog);
        EXPECT_EQ(real.listed, (QStringList{QStringLiteral("GAEB 90 klassisch (*.d83)"), QStringLiteral("GAEB 90 vollständig (*.d83)"),
                                            QStringLiteral("GAEB DA XML (*.x83)")}));
        EXPECT_TRUE(real.boxTexts.isEmpty()) << real.boxTexts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form4().Edit1->text(), path(choice.written));
        EXPECT_EQ(session().format(), choice.format);
        click(form4().Button2);
        toStep4();
    }
}

// Escape on the question about a contradicting extension cancels: back to
// the save dialog with the name as typed, nothing created, the type not
// remembered. The question offers "Abbrechen" beside Yes and No.
TEST_F(OutputFileStep, EscapeOnTheFormatQuestionGoesBackToTheDialog)
{
    const QString typed = path(QStringLiteral("frage.x83"));
    int fileDialogs = 0;
    QString secondDialogName;
    QMessageBox::StandardButtons buttons;
    bool escapeCancels = false;
    QStringList boxTexts;
    platform::WidgetDialogs real;
    platform::setDialogs(&real);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxTexts << box->text();
            buttons = box->standardButtons();
            escapeCancels = box->escapeButton() == box->button(QMessageBox::Cancel);
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        if (++fileDialogs == 1) {
            if (QWidget* focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectNameFilter(QStringLiteral("GAEB 90 klassisch (*.d83)"));
            dialog->selectFile(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            secondDialogName = dialog->selectedFiles().value(0);
            QMetaObject::invokeMethod(dialog, "reject");
        }
    });
    poll.start();
    click(form4().Button1);
    poll.stop();
    platform::setDialogs(nullptr);

    ASSERT_EQ(boxTexts.size(), 1) << boxTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxTexts[0].startsWith(QStringLiteral("Der Name „frage.x83“ endet auf .x83"))) << boxTexts[0].toStdString();
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(escapeCancels);
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(secondDialogName, typed);
    expectWithoutFile();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("frage*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(recentFormat(), std::nullopt);
}

// The three answers to the question, as the step takes them.
TEST_F(OutputFileStep, TheFormatQuestionHasThreeAnswers)
{
    const QString typed = path(QStringLiteral("drei.x83"));
    // Cancel: the dialog again, with the name as typed; cancelled there.
    dialogs.filterAnswers.push_back(QStringLiteral("GAEB 90 klassisch (*.d83)"));
    dialogs.askAnswers.push_back(platform::Answer::Cancel);
    chooseOutput(typed);
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(dialogs.fileRequests[2].directory, typed);
    EXPECT_EQ(dialogs.preselectedFilters.value(2), QStringLiteral("GAEB 90 klassisch (*.d83)"));
    expectWithoutFile();

    // Cancel, then the name again and No: the name's format under the name.
    dialogs.filterAnswers.push_back(QStringLiteral("GAEB 90 klassisch (*.d83)"));
    dialogs.askAnswers.push_back(platform::Answer::Cancel);
    dialogs.askAnswers.push_back(platform::Answer::No);
    dialogs.fileAnswers.push_back(typed);
    chooseOutput(typed);
    EXPECT_EQ(form4().Edit1->text(), typed);
    EXPECT_EQ(session().format(), conversion::OutputFormat::X83);
    EXPECT_EQ(recentFormat(), conversion::OutputFormat::X83);
}

// In the dialog's "Computer" (no folder, no name) Enter once created a
// hidden ".d83" in the working folder: an empty name is refused like a folder.
TEST_F(OutputFileStep, TheRealDialogWithoutANameCreatesNothing)
{
    const QString working = QDir::currentPath();
    const bool hiddenBefore = QFileInfo::exists(QDir(working).filePath(QStringLiteral(".d83")));
    RealSaveDialog real(0, QString(), QStringLiteral(""));
    real.answerWhile([this] { click(form4().Button1); });
    ASSERT_EQ(real.boxTexts.size(), 1) << real.boxTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(real.boxTexts[0].contains(QStringLiteral(" kann nicht erstellt werden!\n\n"))) << real.boxTexts[0].toStdString();
    expectWithoutFile();
    EXPECT_EQ(QFileInfo::exists(QDir(working).filePath(QStringLiteral(".d83"))), hiddenBefore);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral(".d83"))));
}

// The chosen type and the typed name: the name's extension decides between
// GAEB 90 and XML, the type between the classic and the complete layout
// and the extension of a name without one; a contradiction is asked.
TEST_F(OutputFileStep, TypeAndNameCombinations)
{
    using conversion::OutputFormat;
    const QString classic = QStringLiteral("GAEB 90 klassisch (*.d83)");
    const QString complete = QStringLiteral("GAEB 90 vollständig (*.d83)");
    const QString xml = QStringLiteral("GAEB DA XML (*.x83)");
    enum Question { NotAsked, Yes, No };
    const struct {
        QString type;
        QString typed;
        Question question;
        QString written;
        OutputFormat format;
    } cases[] = {
        {classic, QStringLiteral("a1"), NotAsked, QStringLiteral("a1.d83"), OutputFormat::D83Classic},
        {complete, QStringLiteral("a2"), NotAsked, QStringLiteral("a2.d83"), OutputFormat::D83Complete},
        {xml, QStringLiteral("a3"), NotAsked, QStringLiteral("a3.x83"), OutputFormat::X83},
        {xml, QStringLiteral("a4.X83"), NotAsked, QStringLiteral("a4.X83"), OutputFormat::X83},
        {complete, QStringLiteral("a5.D83"), NotAsked, QStringLiteral("a5.D83"), OutputFormat::D83Complete},
        {classic, QStringLiteral("a6.txt"), NotAsked, QStringLiteral("a6.txt.d83"), OutputFormat::D83Classic},
        {xml, QStringLiteral("a7."), NotAsked, QStringLiteral("a7.x83"), OutputFormat::X83},
        {classic, QStringLiteral("b1.x83"), Yes, QStringLiteral("b1.d83"), OutputFormat::D83Classic},
        {classic, QStringLiteral("b2.x83"), No, QStringLiteral("b2.x83"), OutputFormat::X83},
        {complete, QStringLiteral("b3.x83"), Yes, QStringLiteral("b3.d83"), OutputFormat::D83Complete},
        {complete, QStringLiteral("b4.x83"), No, QStringLiteral("b4.x83"), OutputFormat::X83},
        {xml, QStringLiteral("b5.d83"), Yes, QStringLiteral("b5.x83"), OutputFormat::X83},
        {xml, QStringLiteral("b6.D83"), No, QStringLiteral("b6.D83"), OutputFormat::D83Classic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.type + QLatin1Char(' ') + c.typed).toStdString());
        dialogs.shown.clear();
        dialogs.filterAnswers.push_back(c.type);
        if (c.question != NotAsked)
            dialogs.confirmAnswers.push_back(c.question == Yes);
        chooseOutput(path(c.typed));
        ASSERT_EQ(dialogs.shown.size(), c.question == NotAsked ? 0u : 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        if (c.question != NotAsked) {
            EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Confirm);
        }
        EXPECT_EQ(form4().Edit1->text(), path(c.written));
        EXPECT_EQ(session().format(), c.format);
        EXPECT_EQ(form4().Label8->text(), conversion::formatLine(c.format));
        EXPECT_TRUE(session().isOutputOpen());
        // Only the one name is created.
        const QString stem = c.typed.left(2);
        EXPECT_EQ(QDir(dir.path()).entryList({stem + QLatin1Char('*')}, QDir::Files | QDir::Hidden), QStringList{c.written});
        click(form4().Button2);
        EXPECT_TRUE(form4().Label8->text().isEmpty());
        toStep4();
    }
}

TEST_F(OutputFileStep, TheQuestionOffersBothWays)
{
    dialogs.filterAnswers.push_back(QStringLiteral("GAEB 90 vollständig (*.d83)"));
    dialogs.confirmAnswers.push_back(true);
    chooseOutput(path(QStringLiteral("anfrage.x83")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Der Name „anfrage.x83“ endet auf .x83, gewählt ist aber das Format "
                                                    "GAEB 90 vollständig (.d83).\n\n"
                                                    "Ja: im gewählten Format GAEB 90 vollständig (.d83) als „anfrage.d83“ speichern.\n"
                                                    "Nein: im Format GAEB DA XML (.x83) als „anfrage.x83“ speichern."));
}

// The dialog asked about the name as typed; the name the step makes of it
// is asked about before an existing file of that name is taken.
TEST_F(OutputFileStep, ExistingFileUnderTheCompletedNameIsAskedAbout)
{
    const QString existing = path(QStringLiteral("alt.d83"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alt\r\n");
    file.close();

    dialogs.confirmAnswers.push_back(false);
    chooseOutput(path(QStringLiteral("alt")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Confirm);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("„alt.d83“ existiert bereits.\nSoll die Datei ersetzt werden?"));
    expectWithoutFile();

    dialogs.confirmAnswers.push_back(true);
    chooseOutput(path(QStringLiteral("alt")));
    EXPECT_EQ(form4().Edit1->text(), existing);
    EXPECT_TRUE(form4().Button3->isEnabled());
}

// An empty name, a folder, or only the extension are refused like a
// folder; nothing is created.
TEST_F(OutputFileStep, NamesWithoutAFileNameAreRefused)
{
    const QString folder = path(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        QString typed;
        QString reason;
    } cases[] = {
        {QString(), QStringLiteral("Es ist kein Dateiname angegeben, nur ein Ordner.")},
        {folder + QLatin1Char('/'), QStringLiteral("Es ist kein Dateiname angegeben, nur ein Ordner.")},
        {folder, QStringLiteral("Der Name bezeichnet einen Ordner, keine Datei.")},
        {folder + QStringLiteral("/.d83"), QStringLiteral("Der Name besteht nur aus der Endung .d83; es fehlt der Dateiname.")},
        {folder + QStringLiteral("/.X83"), QStringLiteral("Der Name besteht nur aus der Endung .X83; es fehlt der Dateiname.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.shown.clear();
        chooseOutput(c.typed);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Error);
        EXPECT_EQ(dialogs.shown[0].text, conversion::cannotCreateMessage(c.typed, c.reason));
        expectWithoutFile();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".d83")));
}

// Step 4 shows the format beside the name, and so does step 5.
TEST_F(OutputFileStep, TheFormatIsShownOnStep4AndStep5)
{
    dialogs.filterAnswers.push_back(QStringLiteral("GAEB 90 vollständig (*.d83)"));
    chooseOutput(path(QStringLiteral("anfrage")));
    EXPECT_EQ(form4().Label8->text(), QStringLiteral("Format: GAEB 90 vollständig (.d83)"));
    EXPECT_TRUE(form4().Label8->isVisible());
    toStep5();
    EXPECT_EQ(form5().Label4->text(), QStringLiteral("anfrage.d83"));
    EXPECT_EQ(form5().Label4->toolTip(), path(QStringLiteral("anfrage.d83")));
    EXPECT_EQ(form5().Label5->text(), QStringLiteral("Format: GAEB 90 vollständig (.d83)"));
    EXPECT_TRUE(form5().Label5->isVisible());
    // The longest of the format texts fits uncut.
    for (QLabel* label : {form4().Label8, form5().Label5})
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}

// The type chosen last is preselected at the next start, kept with the
// remembered folders.
TEST_F(OutputFileStep, TheLastTypeIsPreselectedAtTheNextStart)
{
    const QString xml = QStringLiteral("GAEB DA XML (*.x83)");
    dialogs.filterAnswers.push_back(xml);
    chooseOutput(path(QStringLiteral("anfrage")));
    ASSERT_EQ(form4().Edit1->text(), path(QStringLiteral("anfrage.x83")));
    EXPECT_EQ(recentFormat(), conversion::OutputFormat::X83);

    startWizard();
    walkToStep4(tenderWorkbook());
    chooseOutput(path(QStringLiteral("zweite")));
    EXPECT_EQ(dialogs.preselectedFilters.back(), xml);
    EXPECT_EQ(form4().Edit1->text(), path(QStringLiteral("zweite.x83")));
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

// The request file never takes the workbook's place: the workbook's own
// name gets the request extension, and a request name that leads to the
// workbook (a link) is refused.
TEST_F(OutputFileStep, TheWorkbookItselfIsRefused)
{
    const QString workbook = spreadsheet().workbook_path;
    const QByteArray before = readFile(workbook);
    ASSERT_FALSE(before.isEmpty());
    const QString link = path(QStringLiteral("verweis.d83"));
    ASSERT_TRUE(QFile::link(workbook, link));
    chooseOutput(link);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              link + QStringLiteral(" kann nicht erstellt werden!\n\nDas ist die Arbeitsmappe selbst; sie wird nicht überschrieben."));
    expectWithoutFile();

    chooseOutput(workbook);
    EXPECT_EQ(form4().Edit1->text(), workbook + QStringLiteral(".d83"));
    EXPECT_EQ(readFile(workbook), before);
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

    // Replacing it is asked about, then refused.
    dialogs.confirmAnswers.push_back(true);
    chooseOutput(locked);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("„gesperrt.d83“ existiert bereits.\nSoll die Datei ersetzt werden?"));
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(locked + QStringLiteral(" kann nicht erstellt werden!\n\n")))
        << dialogs.shown[1].text.toStdString();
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

    const QString question = QStringLiteral("„vorhanden.d83“ existiert bereits.\nSoll die Datei ersetzt werden?");
    dialogs.confirmAnswers.push_back(true);
    chooseOutput(existing);
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_EQ(readFile(existing), QByteArray("bisheriger Inhalt\r\n"));
    EXPECT_EQ(dialogs.texts(), QStringList{question});

    click(form4().Button2); // back to step 3
    expectWithoutFile();
    EXPECT_EQ(form4().ListView1->rowCount(), 0);
    EXPECT_EQ(readFile(existing), QByteArray("bisheriger Inhalt\r\n"));

    // Forward again and the same name once more.
    toStep4();
    dialogs.confirmAnswers.push_back(true);
    chooseOutput(existing);
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_EQ(dialogs.texts(), (QStringList{question, question}));
    form4().close(); // ends the program
    EXPECT_EQ(endRequests, 1);
    EXPECT_FALSE(session().isOutputOpen());
    EXPECT_EQ(readFile(existing), QByteArray("bisheriger Inhalt\r\n"));
}

// The empty file that holds the new name is removed again when no run
// follows.
TEST_F(OutputFileStep, NewFileIsRemovedWhenTheUserGoesBack)
{
    const QString fresh = path(QStringLiteral("neu.d83"));
    chooseOutput(fresh);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    click(form4().Button2);
    EXPECT_FALSE(QFileInfo::exists(fresh));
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

// The total of a large sheet is shown with its thousands grouped.
TEST_F(OutputFileStep, TheTotalOfALargeSheetIsGrouped)
{
    std::vector<SheetRow> rows = tenderRows();
    rows.resize(19978);
    rows.back().b = QStringLiteral("Ende der Ausschreibung.");
    const QString large = path(QStringLiteral("gross.xlsx"));
    writeWorkbook(large, rows);
    startWizard();
    walkToStep4(large);
    chooseOutput(path(QStringLiteral("gross.d83")));
    toStep5();
    EXPECT_EQ(form5().Label3->text(), QStringLiteral("von 19.978"));
}

} // namespace
} // namespace wizard::testing
