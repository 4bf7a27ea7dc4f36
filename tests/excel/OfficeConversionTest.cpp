// Workbooks in formats that LibreOffice converts for the engine: the real
// program on an .xls saved at test time, and a stand-in program on PATH for
// what the real one cannot be made to do (hang, fail, show its arguments).

#include "EngineFixture.h"
#include "OfficeFiles.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include "excel/OfficeProgram.h"
#include "excel/OfficeWait.h"
#include "excel/WorkbookLoader.h"
#include "platform/Errors.h"
#include "support/TestWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace excel::test {
namespace {

using namespace std::chrono_literals;
using testsupport::num;
using testsupport::TestWorkbook;

// Sets an environment variable while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// What is left in the user's private folder below `temp` of conversions.
QStringList conversionFolders(const QString& temp)
{
    return QDir(temp).entryList({QStringLiteral("varnelo-*")}, QDir::Dirs).isEmpty()
               ? QStringList()
               : QDir(QDir(temp).filePath(QStringLiteral("varnelo-%1").arg(::getuid())))
                     .entryList({QStringLiteral("office-*")}, QDir::Dirs | QDir::Hidden);
}

QString loadFailureText(const QString& path)
{
    try {
        loadWorkbook(path);
    } catch (const platform::ESpreadsheetError& e) {
        return e.text();
    }
    return QStringLiteral("(opened without failure)");
}

// Two sheets, the second one active, with the kinds of cell a tender holds.
TestWorkbook twoSheetTender()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("Deckblatt")).row(1, {"Bauvorhaben Schulzentrum Nord"});
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Beschreibung", "Menge", "Einheit"})
        .row(2, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(3, {"01.0010", "Oberboden abtragen, Mächtigkeit 30 cm\nseitlich lagern", num(120.5), "m²"})
        .row(4, {"01.0020", "Baugrube ausheben", num(12), "m³"})
        .row(5, {"H", "Größe und Maße prüfen"});
    book.setActive(1);
    return book;
}

class OfficeReal : public EngineFixture {
protected:
    void SetUp() override
    {
        if (officeForTests().isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        EngineFixture::SetUp();
    }
};

TEST_F(OfficeReal, XlsReadsLikeTheXlsxItWasSavedFromWithItsActiveSheet)
{
    const QString xlsx = path(QStringLiteral("Leistungsverzeichnis.xlsx"));
    ASSERT_EQ(twoSheetTender().save(xlsx), QString());
    QString error;
    const QString xls = saveWithOffice(xlsx, QStringLiteral("xls"), dir.path(), &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    // The same old workbook under a new workbook's name is converted as well.
    const QString renamed = path(QStringLiteral("umbenannt.xlsx"));
    ASSERT_TRUE(QFile::copy(xls, renamed));

    QTemporaryDir temp;
    const ScopedEnv tmpdir("TMPDIR", temp.path());
    const auto expected = openActive(xlsx);
    for (const QString& file : {xls, renamed}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = testsupport::fileHash(file);
        const auto sheet = openActive(file);
        EXPECT_EQ(app->ActiveWorkbook()->FullName(), QFileInfo(file).absoluteFilePath());
        EXPECT_EQ(sheet->Name(), QStringLiteral("LV"));
        EXPECT_EQ(sheet->UsedRangeRowCount(), expected->UsedRangeRowCount());
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 4; ++column)
                EXPECT_EQ(sheet->CellText(row, column), expected->CellText(row, column)) << row << "," << column;
        EXPECT_EQ(testsupport::fileHash(file), before) << "the workbook file was changed";
    }
    EXPECT_EQ(conversionFolders(temp.path()), QStringList()) << "a conversion left its folder behind";
}

TEST_F(OfficeReal, FileLibreOfficeCannotReadNamesTheFileAndWhatItSaid)
{
    // A compound file whose workbook stream is empty.
    const QString file = path(QStringLiteral("leer.xls"));
    writeBytes(file, compoundFile({QStringLiteral("Workbook")}));
    const QString text = loadFailureText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("\"leer.xls\" ist eine Arbeitsmappe im alten Excel-Format .xls, die LibreOffice nicht "
                                             "umwandeln konnte. LibreOffice meldet: ")))
        << text.toStdString();
}

TEST(OfficeMissing, MessageNamesTheFileAndThePackage)
{
    QTemporaryDir dir;
    const QString emptyBin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(emptyBin));
    const ScopedEnv path("PATH", emptyBin);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* kind;
    } cases[] = {
        {"alt.xls", compoundFile({QStringLiteral("Workbook")}), "ist eine Arbeitsmappe im alten Excel-Format .xls"},
        {"alt.xlsx", compoundFile({QStringLiteral("Book")}), "ist eine Arbeitsmappe im alten Excel-Format .xls"},
        {"Angebot.numbers", "PK\x03\x04", "ist eine Tabelle im Format .numbers"},
        {"lotus.WK1", QByteArray(16, '\0'), "ist eine Tabelle im Format .wk1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        writeBytes(file, c.bytes);
        const QString text = loadFailureText(file);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datei \"%1\" %2").arg(QString::fromUtf8(c.name), QString::fromUtf8(c.kind))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Bitte installieren Sie das Paket \"libreoffice-calc-nogui\""))) << text.toStdString();
    }
    // Other programs' compound documents, and an .xls that is no compound
    // file, are not handed over.
    writeBytes(dir.filePath(QStringLiteral("brief.xls")), compoundFile({QStringLiteral("WordDocument")}));
    writeBytes(dir.filePath(QStringLiteral("seite.xls")), "<html><table><tr><td>1</td></tr></table></html>");
    EXPECT_TRUE(loadFailureText(dir.filePath(QStringLiteral("brief.xls"))).contains(QStringLiteral("keine Excel-Arbeitsmappe")));
    EXPECT_TRUE(loadFailureText(dir.filePath(QStringLiteral("seite.xls"))).contains(QStringLiteral("sondern eine HTML-Seite")));
}

// A stand-in `soffice` first on PATH; TMPDIR a folder whose name needs
// escaping in a file URL.
class OfficeStandIn : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        bin_ = path(QStringLiteral("bin"));
        temp_ = path(QStringLiteral("temp Ordner ä"));
        ASSERT_TRUE(QDir().mkdir(bin_));
        ASSERT_TRUE(QDir().mkdir(temp_));
        env_.emplace_back(std::make_unique<ScopedEnv>("PATH", bin_ + QStringLiteral(":/usr/bin:/bin")));
        env_.emplace_back(std::make_unique<ScopedEnv>("TMPDIR", temp_));
    }
    void TearDown() override
    {
        env_.clear();
        setOfficeTimeLimit(120s);
        EngineFixture::TearDown();
    }

    // Installs the stand-in with `body` as its shell script.
    void standIn(const QString& body)
    {
        const QString script = QDir(bin_).filePath(QStringLiteral("soffice"));
        writeBytes(script, ("#!/bin/sh\n" + body + "\n").toUtf8());
        ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    static QString quoted(const QString& path) { return QLatin1Char('\'') + path + QLatin1Char('\''); }

    QString bin_;
    QString temp_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(OfficeStandIn, ConvertsACopyInAPrivateFolderWithAProfileOfItsOwn)
{
    const QString workbook = path(QStringLiteral("Angebot.numbers"));
    writeBytes(workbook, "Bytes, die nur der Konverter kennt");
    const QString converted = path(QStringLiteral("fertig.xlsx"));
    ASSERT_EQ(twoSheetTender().save(converted), QString());
    const QString log = path(QStringLiteral("argumente.txt"));
    standIn(QStringLiteral(R"sh(for a in "$@"; do printf '%s\n' "$a" >> %1; [ "$prev" = --outdir ] && out="$a"; prev="$a"; last="$a"; done
stat -c %a "$(dirname "$(dirname "$last")")" > %2
cmp -s "$last" %3 && echo gleich > %4
echo "convert $last -> $out using filter"
sleep 0.3
base=$(basename "$last")
cp %5 "$out/${base%.*}.xlsx")sh")
                .arg(quoted(log), quoted(path(QStringLiteral("rechte.txt"))), quoted(workbook),
                     quoted(path(QStringLiteral("vergleich.txt"))), quoted(converted)));

    int serviced = 0;
    const OfficeWaitServicing servicing([&serviced] { ++serviced; });
    const auto sheet = openActive(workbook);
    EXPECT_EQ(sheet->Name(), QStringLiteral("LV"));
    EXPECT_EQ(sheet->CellText(3, 4), QStringLiteral("m²"));
    EXPECT_EQ(app->ActiveWorkbook()->FullName(), QFileInfo(workbook).absoluteFilePath());
    EXPECT_GT(serviced, 0) << "the window was not serviced while the converter ran";

    const QStringList arguments = QString::fromUtf8(readBytes(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(arguments.isEmpty());
    for (const char* option : {"--headless", "--norestore", "--convert-to", "--outdir"})
        EXPECT_TRUE(arguments.contains(QString::fromLatin1(option))) << option;
    const QString privateFolder = QDir(temp_).filePath(QStringLiteral("varnelo-%1/office-").arg(::getuid()));
    const QString input = arguments.last();
    EXPECT_TRUE(input.startsWith(privateFolder)) << input.toStdString();
    EXPECT_EQ(readBytes(path(QStringLiteral("vergleich.txt"))), "gleich\n") << "the converter was not given a copy of the file";
    EXPECT_EQ(readBytes(path(QStringLiteral("rechte.txt"))), "700\n");
    const QString profile = arguments.first();
    const QString encodedTemp = QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(temp_, "/"));
    EXPECT_TRUE(profile.startsWith(QStringLiteral("-env:UserInstallation=") + encodedTemp)) << profile.toStdString();
    EXPECT_TRUE(profile.contains(QStringLiteral("%20")) && profile.contains(QStringLiteral("%C3%A4"))) << profile.toStdString();
    EXPECT_EQ(conversionFolders(temp_), QStringList());
}

TEST_F(OfficeStandIn, FailureReportsWhatTheConverterSaid)
{
    const QString workbook = path(QStringLiteral("alt.xls"));
    writeBytes(workbook, compoundFile({QStringLiteral("Workbook")}));
    standIn(QStringLiteral("echo 'Error: source file could not be loaded' >&2"));
    EXPECT_EQ(loadFailureText(workbook), QStringLiteral("Die Datei \"alt.xls\" ist eine Arbeitsmappe im alten Excel-Format .xls, die "
                                                        "LibreOffice nicht umwandeln konnte. LibreOffice meldet: Error: source file "
                                                        "could not be loaded"));
    standIn(QStringLiteral("exit 81"));
    EXPECT_TRUE(loadFailureText(workbook).endsWith(QStringLiteral("LibreOffice meldet: nichts (Rückgabewert 81)")));
    EXPECT_EQ(conversionFolders(temp_), QStringList());
}

TEST_F(OfficeStandIn, OldWorkbooksAreReadByTheirExcelImportOnly)
{
    const QString log = path(QStringLiteral("argumente.txt"));
    standIn(QStringLiteral(R"sh(for a in "$@"; do case "$a" in --infilter=*) echo "$a" >> %1;; esac; done; echo . >> %1; exit 1)sh")
                .arg(quoted(log)));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* filter;
    } cases[] = {
        {"neu.xls", compoundFile({QStringLiteral("Workbook")}), "--infilter=MS Excel 97"},
        {"alt95.xls", compoundFile({QStringLiteral("Book")}), "--infilter=MS Excel 95"},
        {"unlesbar.xlsx", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(1024, '\0'), "--infilter=MS Excel 97"},
        {"Angebot.numbers", "PK\x03\x04", nullptr}, // LibreOffice tells the format itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(log);
        const QString file = path(QString::fromUtf8(c.name));
        writeBytes(file, c.bytes);
        EXPECT_TRUE(loadFailureText(file).contains(QStringLiteral("nicht umwandeln")));
        EXPECT_EQ(readBytes(log), c.filter ? QByteArray(c.filter) + "\n.\n" : QByteArray(".\n"));
    }
}

// A converter that prints far more than anyone reads: the run keeps the
// last 64 KiB of it, and the message ends with what it said last.
TEST_F(OfficeStandIn, EndlessOutputKeepsOnlyItsLastPart)
{
    const QString input = path(QStringLiteral("laut.xlsb"));
    writeBytes(input, "PK\x03\x04");
    standIn(QStringLiteral("head -c 50000000 /dev/zero | tr '\\0' x\necho\necho 'Error: zuletzt gesagt'\nexit 1"));
    const OfficeRun run = runOfficeConversion(findOfficeProgram(), input, path(QString()), path(QStringLiteral("profil")));
    ASSERT_EQ(run.outcome, OfficeRun::Outcome::Finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_LE(run.output.size(), 64 * 1024);
    EXPECT_TRUE(run.output.endsWith(QStringLiteral("x\nError: zuletzt gesagt\n"))) << run.output.right(80).toStdString();
    EXPECT_TRUE(loadFailureText(input).endsWith(QStringLiteral("Error: zuletzt gesagt")));
}

// True once the process is gone (or only a zombie of it is left): waits
// for its end on a process descriptor, which becomes readable when the
// process ends, for at most five seconds.
bool processEnds(pid_t pid)
{
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (process < 0) {
        if (errno == ESRCH)
            return true;
        ADD_FAILURE() << "no descriptor for process " << pid << ": " << std::strerror(errno);
        return false;
    }
    pollfd end{process, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&end, 1, 5000);
    while (ready < 0 && errno == EINTR);
    ::close(process);
    return ready == 1;
}

TEST_F(OfficeStandIn, ConversionBeyondTheTimeLimitIsStoppedWithItsHelpers)
{
    const QString workbook = path(QStringLiteral("langsam.xlsb"));
    writeBytes(workbook, "PK\x03\x04");
    const QString pidFile = path(QStringLiteral("helfer.pid"));
    standIn(QStringLiteral("sleep 60 &\necho $! > %1\nwait").arg(quoted(pidFile)));
    setOfficeTimeLimit(700ms);

    const QString text = loadFailureText(workbook);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datei \"langsam.xlsb\" ist eine Tabelle im Format .xlsb. LibreOffice hat sie nicht "
                                               "innerhalb von 1 Sekunden")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("abgebrochen"))) << text.toStdString();
    const pid_t helper = QString::fromLatin1(readBytes(pidFile)).trimmed().toInt();
    ASSERT_GT(helper, 0);
    EXPECT_TRUE(processEnds(helper)) << "a process the converter started still runs";
    EXPECT_EQ(conversionFolders(temp_), QStringList());
}

} // namespace
} // namespace excel::test
