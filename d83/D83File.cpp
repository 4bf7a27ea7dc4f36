#include "d83/D83File.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"

#include <QFile>

namespace d83 {

QString D83File::abandonedName(const QString& path)
{
    return path + QStringLiteral(".abgebrochen");
}

void D83File::open(const QString& path)
{
    close();
    const QString refusal = platform::outputRefusal(path);
    if (!refusal.isEmpty())
        throw platform::EInOutError(refusal);
    if (platform::pathKind(path) == platform::PathKind::Missing) {
        // A new file exists from the moment it is chosen, empty until a run finishes.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw platform::EInOutError(QStringLiteral("%1 kann nicht angelegt werden: %2").arg(path, created.errorString()));
        placeholder_ = platform::FileIdentity::of(path);
        placeholderOnSignal_ = platform::CleanupGuard::placeholder(path);
    }
    target_ = path;
    open_ = true;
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
    if (!open_)
        throw platform::EInOutError(QStringLiteral("Die Ausgabedatei ist nicht geöffnet."));
    if (!records_.isStarted())
        records_.begin(target_);
    line.append("\r\n", 2);
    records_.append(line);
}

void D83File::finish()
{
    if (!open_)
        return;
    // A run without a single record still finishes its (empty) file.
    if (!records_.isStarted())
        records_.begin(target_);
    records_.commit();
    open_ = false;
    line_.clear();
    // The name now holds the request file.
    placeholder_ = {};
    placeholderOnSignal_.release();
}

QString D83File::abandon() noexcept
{
    const QString kept = records_.abandon(abandonedName(target_));
    line_.clear();
    open_ = false;
    // A name that did not exist before the run does not exist after it.
    if (placeholder_.isValid())
        platform::removePlaceholder(target_, placeholder_);
    placeholder_ = {};
    placeholderOnSignal_.release();
    return kept;
}

} // namespace d83
