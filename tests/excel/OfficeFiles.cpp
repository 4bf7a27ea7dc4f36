#include "OfficeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace excel::test {

QString officeForTests()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString saveWithOffice(const QString& source, const QString& suffix, const QString& folder, QString* error)
{
    QTemporaryDir profile;
    if (!profile.isValid()) {
        *error = profile.errorString();
        return {};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(officeForTests(),
                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), suffix,
                   QStringLiteral("--outdir"), folder, source});
    const bool finished = process.waitForFinished(180000);
    const QString saved = QDir(folder).filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.') + suffix);
    if (!finished || process.exitCode() != 0 || !QFileInfo(saved).isFile()) {
        *error = QStringLiteral("LibreOffice: ") + QString::fromLocal8Bit(process.readAll()) + process.errorString();
        return {};
    }
    return saved;
}

} // namespace excel::test
