#include "d83/D83File.h"

#include "platform/Errors.h"

#include <QFileInfo>

namespace d83 {

void D83File::open(const QString& path)
{
    close();
    file_.setFileName(path);
    const QFileInfo info(path);
    const bool keepUntilWritten = info.exists() && info.isFile();
    const QIODevice::OpenMode mode = keepUntilWritten ? (QIODevice::ReadWrite | QIODevice::Unbuffered)
                                                      : (QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!file_.open(mode))
        throw platform::EInOutError(QStringLiteral("%1 kann nicht zum Schreiben geöffnet werden: %2").arg(path, file_.errorString()));
    emptyBeforeFirstWrite_ = keepUntilWritten;
    line_.clear();
}

void D83File::write(QByteArrayView piece)
{
    line_.append(piece);
}

void D83File::endLine()
{
    QByteArray line;
    line.swap(line_);
    if (!file_.isOpen())
        throw platform::EInOutError(QStringLiteral("Die Ausgabedatei ist nicht geöffnet."));
    if (emptyBeforeFirstWrite_) {
        if (!file_.resize(0))
            throw platform::EInOutError(QStringLiteral("%1 kann nicht geleert werden: %2").arg(file_.fileName(), file_.errorString()));
        emptyBeforeFirstWrite_ = false;
    }
    line.append("\r\n", 2);
    const qint64 start = file_.pos();
    const qint64 written = file_.write(line);
    if (written != line.size()) {
        const QString reason = file_.errorString();
        // A line written in part is taken back, so that the file holds whole lines only.
        if (written > 0 && file_.resize(start))
            file_.seek(start);
        throw platform::EInOutError(QStringLiteral("Fehler beim Schreiben von %1: %2").arg(file_.fileName(), reason));
    }
}

void D83File::close() noexcept
{
    line_.clear();
    emptyBeforeFirstWrite_ = false;
    if (file_.isOpen())
        file_.close();
}

}  // namespace d83
