#pragma once
// Runs varnelo-convert as a separate process, the way a user or a build
// script calls it, with German regional settings and a temporary folder of
// the test's own.

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace clitest {

// The day every command of the tests runs on (through SOURCE_DATE_EPOCH).
QDate runDay();

struct ConvertResult {
    bool finished = false; // false: did not start, crashed or hung
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs the command with `arguments`; `tempFolder` becomes its TMPDIR. A
// `fileSizeLimit` of 0 or more caps every file the command writes at that
// many bytes (writes beyond fail with "file too large"), as a full disk would.
// With `signalAsSet` the file-size signal keeps its default action in the
// command (ending it), so that the command must ignore it itself; otherwise
// it is ignored before the command starts.
// `environment` sets further variables (PATH, TMPDIR) over those above;
// `workingFolder`, when given, is the command's current folder.
ConvertResult runConvert(const QStringList& arguments, const QString& tempFolder, qint64 fileSizeLimit = -1, bool signalAsSet = false,
                         const QMap<QString, QString>& environment = {}, const QString& workingFolder = QString());

// Everything a command-line test needs: a private folder for workbooks,
// output files and the program's temporary files.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString path(const QString& fileName) const { return folder_.filePath(fileName); }
    ConvertResult convert(const QStringList& arguments, qint64 fileSizeLimit = -1, bool signalAsSet = false,
                          const QMap<QString, QString>& environment = {}, const QString& workingFolder = QString()) const;
    // The command's temporary folder (its TMPDIR unless set otherwise).
    QString programTemp() const { return programTemp_.path(); }

    // The three required header options.
    static QStringList header(const QString& lvInfo, const QString& project, const QString& client);

    static QByteArray readFile(const QString& path);
    static bool writeFile(const QString& path, const QByteArray& bytes);

private:
    QTemporaryDir folder_;
    QTemporaryDir programTemp_;
};

// Readable text of a run's outcome for failure messages.
std::string describe(const ConvertResult& result);

} // namespace clitest
