/*
 * Reads GAEB files as a request or an offer and refuses a file whose phase does not fit, with a
 * German text naming the file and its phase. readGaebFile takes the file's bytes through the
 * check's reading and hands them, with the file's bare name, to the GAEB reader. readRequest and
 * readOffer then test the header's phase through notARequestText or notAnOfferText, where an empty
 * text means the phase is accepted and any other text is thrown.
 */
#include "compare/OfferFiles.h"

#include "check/RequestCheck.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace compare {
namespace {

// The path in German quotation marks, with the platform's own separators, so that a Windows path
// shows its backslashes.
QString shownName(const QString& path)
{
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

// What a file of the phase is, in words: "eine Anfrage (Phase 83)".
QString phaseText(int phase)
{
    // Phases 81 to 86 are named with their German article; any other number is given as it stands,
    // e.g. 90 gives "eine Datei der Phase 90".
    switch (phase) {
    case 81:
        return QStringLiteral("ein Leistungsverzeichnis (Phase 81)");
    case 82:
        return QStringLiteral("ein Kostenanschlag (Phase 82)");
    case 83:
        return QStringLiteral("eine Anfrage (Phase 83)");
    case 84:
        return QStringLiteral("ein Angebot (Phase 84)");
    case 85:
        return QStringLiteral("ein Nebenangebot (Phase 85)");
    case 86:
        return QStringLiteral("ein Auftrag (Phase 86)");
    default:
        return QStringLiteral("eine Datei der Phase %1").arg(phase);
    }
}

} // namespace

gaeb::ReadResult readGaebFile(const QString& path)
{
    // The check's reading: opened without waiting, then only a regular
    // file of at most the size the readers take is read.
    return gaeb::readBytes(check::requestFileBytes(path), QFileInfo(path).fileName());
}

QString notARequestText(const QString& path, int phase)
{
    if (phase >= 81 && phase <= 83)
        return QString();
    return QStringLiteral("%1: die Datei ist %2, keine Anfrage; als Anfrage dient eine Datei der Phase 81 bis 83 (.d83, .x83).")
        .arg(shownName(path), phaseText(phase));
}

QString notAnOfferText(const QString& path, int phase)
{
    if (phase == 84)
        return QString();
    return QStringLiteral("%1: die Datei ist %2, kein Angebot; verglichen werden Angebote der Phase 84 (.d84, .x84).")
        .arg(shownName(path), phaseText(phase));
}

RequestInput readRequest(const QString& path)
{
    gaeb::ReadResult read = readGaebFile(path);
    if (const QString refusal = notARequestText(path, read.tender.header.phase); !refusal.isEmpty())
        throw platform::EConvertError(refusal);
    // The request keeps the path as given, for messages; the reader's findings are not passed on
    // for a request, while an offer keeps them.
    return {path, std::move(read.tender)};
}

OfferInput readOffer(const QString& path)
{
    gaeb::ReadResult read = readGaebFile(path);
    if (const QString refusal = notAnOfferText(path, read.tender.header.phase); !refusal.isEmpty())
        throw platform::EConvertError(refusal);
    return {path, std::move(read.tender), std::move(read.findings)};
}

} // namespace compare
