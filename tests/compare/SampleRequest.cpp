/*
 * Runs the converter program once per test process to turn the sample workbook into a request file
 * in a temporary folder, and builds the paths of the offer fixtures. The folder and the result are
 * function statics, so later calls return the first successful file. A failed run leaves the
 * result empty, and the next call tries again.
 */
#include "SampleRequest.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace comparetest {

QString sampleRequest()
{
    // Static, so the folder and the file in it last until the test program ends.
    static QTemporaryDir folder;
    static QString made;
    // Only a successful path is stored, so an empty result means no run has succeeded yet.
    if (!made.isEmpty())
        return made;
    const QString path = folder.filePath(QStringLiteral("anfrage.d83"));
    QProcess convert;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // SOURCE_DATE_EPOCH fixes the time the converter uses, so its output does not depend on the
    // day the tests run.
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1797465600"));
    convert.setProcessEnvironment(env);
    convert.start(QStringLiteral(VARNELO_CONVERT),
                  {QStringLiteral("--lv-info"), QStringLiteral("Rohbau und Ausbau"), QStringLiteral("--project"),
                   QStringLiteral("Neubau Kita Sonnenschein"), QStringLiteral("--client"), QStringLiteral("Gemeinde Musterstadt"),
                   QStringLiteral("--format"), QStringLiteral("d83-full"),
                   QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx"), path});
    // Waits at most 60 seconds; a timeout counts as a failure.
    const bool finished = convert.waitForFinished(60000);
    // EXPECT_TRUE fails the calling test but lets it go on; the converter's stderr is shown with
    // the failure.
    EXPECT_TRUE(finished && convert.exitCode() == 0) << convert.readAllStandardError().toStdString();
    if (finished && convert.exitCode() == 0)
        made = path;
    return made;
}

QString offerFixture(const char* name, const char* extension)
{
    // For example, ("a", "d84") gives .../compare/angebot-a.d84.
    return QStringLiteral(VARNELO_FIXTURES_DIR "/compare/angebot-%1.%2").arg(QLatin1String(name), QLatin1String(extension));
}

} // namespace comparetest
