// varnelo-check on .x83 documents, run as a process: the same sections and
// exit statuses as for .d83, findings named by their element.

#include "TestSupport.h"
#include "X83Fixture.h"

#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace checktest {
namespace {

// Result of one run of the check. The defaults stay in place (exitCode -1, out empty) when the run
// times out or crashes, so any comparison against 0, 1 or an expected text fails.
struct CheckOutcome {
    int exitCode = -1;
    QString out;
};

// Starts the built check program with the given paths as its arguments and waits up to 60000 ms.
// Only standard output is kept; standard error is not read here.
CheckOutcome runCheck(const QStringList& files)
{
    QProcess process;
    process.start(QStringLiteral(VARNELO_CHECK), files);
    CheckOutcome run;
    // The exit code and output are recorded only if the process both finished within the wait and
    // exited normally.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
    }
    return run;
}

TEST(X83CheckCommandTest, ConformantAndBrokenDocuments)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("gut.x83"));
    const QString bad = folder.filePath(QStringLiteral("fehler.x83"));
    ASSERT_TRUE(testsupport::writeFile(good, x83Document()));
    // Two edits give one finding of each severity. The first unit "St" is emptied, which gives a
    // warning. Every "<DP>83<" becomes "<DP>84<", which gives an error.
    const QByteArray broken = x83With("<QU>St</QU>", "<QU></QU>").replace("<DP>83<", "<DP>84<");
    ASSERT_TRUE(testsupport::writeFile(bad, broken));

    // The conformant file alone: exit status 0 and not a single byte on standard output.
    const CheckOutcome clean = runCheck({good});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, QString());

    // Both files in one run. Status 1 comes from the error in the broken file, and the good file
    // adds no lines. Errors are listed before warnings, each under its own heading.
    const CheckOutcome run = runCheck({good, bad});
    EXPECT_EQ(run.exitCode, 1);
    const int unitLine = lineOf(broken, "<QU></QU>");
    EXPECT_EQ(run.out, QStringLiteral("Fehler:\n"
                                      "%1:17: Element DP in Zeile 17 der Datei: Austauschphase \"84\" statt \"83\"\n"
                                      "Warnungen:\n"
                                      "%1:%2: Element QU in Zeile %2 der Datei: Position 01.0020 hat keine Mengeneinheit\n")
                           .arg(bad)
                           .arg(unitLine));
}

// UTF-16 documents, told by the byte-order mark or by the declaration in
// two bytes per character, are checked as XML as they are in UTF-8.
TEST(X83CheckCommandTest, Utf16DocumentsAreCheckedAsXml)
{
    QTemporaryDir folder;
    // The conformant document with its declaration naming UTF-16, so the declaration agrees with
    // the bytes written below.
    const QString text =
        QString::fromUtf8(x83Document()).replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    // The phase 84 document, with every "UTF-8" in it renamed to "UTF-16".
    const QString broken =
        QString::fromUtf8(x83With("<DP>83</DP>", "<DP>84</DP>")).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    // WriteBom puts a byte-order mark in front of the text. Without it, the check has only the
    // two-byte pattern of the declaration to tell the encoding.
    const auto utf16 = [](const QString& document, QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(document));
    };
    // Each byte order, once with a mark and once without.
    const struct {
        const char* name;
        QByteArray bytes;
    } documents[] = {
        {"le-bom.x83", utf16(text, QStringConverter::Utf16LE, true)},
        {"be-bom.x83", utf16(text, QStringConverter::Utf16BE, true)},
        {"le.x83", utf16(text, QStringConverter::Utf16LE, false)},
        {"be.x83", utf16(text, QStringConverter::Utf16BE, false)},
    };
    for (const auto& d : documents) {
        // Names the variant in any failure message inside the loop.
        SCOPED_TRACE(d.name);
        const QString file = folder.filePath(QString::fromLatin1(d.name));
        ASSERT_TRUE(testsupport::writeFile(file, d.bytes));
        const CheckOutcome run = runCheck({file});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        EXPECT_EQ(run.out, QString());
    }
    const QString bad = folder.filePath(QStringLiteral("fehler.x83"));
    ASSERT_TRUE(testsupport::writeFile(bad, utf16(broken, QStringConverter::Utf16LE, true)));
    const CheckOutcome run = runCheck({bad});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("Fehler:\n%1:17: Element DP in Zeile 17 der Datei: Austauschphase \"84\" statt \"83\"\n").arg(bad));
}

// Phase 83 asks for prices of items: a bill of quantities without any is an error.
TEST(X83CheckCommandTest, ADocumentWithoutAnyItemIsAnError)
{
    QTemporaryDir folder;
    const QByteArray document = x83Document();
    // The body's start tag at its indentation, and the last closing tag of the bill of quantities.
    // The assertion makes sure both are found and in order before the splice.
    const qsizetype body = document.indexOf("      <BoQBody>");
    const qsizetype end = document.lastIndexOf("    </BoQ>");
    ASSERT_TRUE(body > 0 && end > body);
    // Everything from the body up to the closing tag becomes one empty, self-closing body. The
    // header and the closing tags stay as they were.
    const QByteArray empty = document.left(body) + "      <BoQBody/>\n" + document.mid(end);
    const QString file = folder.filePath(QStringLiteral("leer.x83"));
    ASSERT_TRUE(testsupport::writeFile(file, empty));
    const CheckOutcome run = runCheck({file});
    EXPECT_EQ(run.exitCode, 1);
    // The finding points at the line of the BoQ start tag, since there is no item to point at.
    EXPECT_EQ(run.out, QStringLiteral("Fehler:\n%1:%2: Element BoQ in Zeile %2 der Datei: Das Leistungsverzeichnis enthält keine Position "
                                      "(Item); eine Angebotsaufforderung (Austauschphase 83) verlangt mindestens eine\n")
                           .arg(file)
                           .arg(lineOf(empty, "<BoQ ID")));
}

// What is no regular file is refused at once: a device that never ends,
// a pipe without a writer; the check reads no more than its limit.
TEST(X83CheckCommandTest, OnlyRegularFilesAreRead)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.x83"));
    // A named pipe that the owner may read and write. Nothing ever opens it for writing, so a
    // reader that opened it and blocked would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // /dev/zero gives endless zero bytes. The pipe gives nothing and never ends.
    for (const QString& name : {QStringLiteral("/dev/zero"), fifo}) {
        SCOPED_TRACE(name.toStdString());
        QProcess process;
        process.start(QStringLiteral(VARNELO_CHECK), {name});
        ASSERT_TRUE(process.waitForFinished(60000)) << "the check waits for ever";
        // Status 2 and a message on standard error, naming the path exactly as it was passed.
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
                  QStringLiteral("%1 kann nicht gelesen werden: Der Name bezeichnet keine gewöhnliche Datei, sondern ein Gerät, eine "
                                 "Pipe oder einen Socket.\n")
                      .arg(name));
    }
}

} // namespace
} // namespace checktest
