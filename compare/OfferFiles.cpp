#include "compare/OfferFiles.h"

#include "gaeb/GaebFile.h"
#include "platform/Errors.h"

#include <QDir>

namespace compare {
namespace {

QString shownName(const QString& path)
{
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

} // namespace

RequestInput readRequest(const QString& path)
{
    gaeb::ReadResult read = gaeb::readFile(path);
    if (read.tender.header.phase >= 84)
        throw platform::EConvertError(QStringLiteral("Die Anfrage %1 ist ein Angebot (%2), keine Anfrage; als Anfrage dient eine Datei der "
                                                     "Phase 81 bis 83 (.d83, .x83).")
                                          .arg(shownName(path), gaeb::describe(read.type)));
    return {path, std::move(read.tender)};
}

OfferInput readOffer(const QString& path)
{
    gaeb::ReadResult read = gaeb::readFile(path);
    if (read.tender.header.phase < 84)
        throw platform::EConvertError(QStringLiteral("Das Angebot %1 ist kein Angebot (%2); verglichen werden Angebote der Phase 84 "
                                                     "(.d84, .x84).")
                                          .arg(shownName(path), gaeb::describe(read.type)));
    return {path, std::move(read.tender), std::move(read.findings)};
}

} // namespace compare
