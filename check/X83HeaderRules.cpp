/*
 * Checks the header of an X83 document against the exchange phase. It checks the root element name
 * and namespace, the stated GAEB DA XML version, the phase in Award/DP and whether a bill of
 * quantities is present. namespaceVersion derives from the root namespace the version that
 * GAEBInfo/Version must state. Both checkRoot and checkX83Header use it, so an unknown namespace
 * yields a namespace finding and a version expected as 3.3. Each problem is appended as an error,
 * and no check stops the ones after it.
 */
#include "check/RuleIds.h"
#include "check/X83Rules.h"
#include "gaeb/GaebFile.h"

#include <QRegularExpression>

namespace check {
namespace {

void addError(tender::Findings& findings, int line, const QString& element, const QString& text, const char* rule)
{
    // Header findings belong to no sheet row, so row 0 is always passed.
    findings.push_back(x83Finding(tender::Severity::Error, line, element, 0, text, rule));
}

// The version the root's namespace stands for in `phase`, which
// GAEBInfo/Version must state: "…/DA83/3.3" names it; the one namespace of
// 3.0 and 3.1 for every phase ("…/200407") leaves it to GAEBInfo/Version.
// Empty for a namespace the check does not know.
QString namespaceVersion(const X83Document& document, int phase)
{
    // For the 2004 namespace the version comes from the document's own Version text and is
    // accepted only as 3.0 or 3.1. E.g. a stated "3.2" gives empty, which makes checkRoot report
    // the namespace.
    if (document.rootNamespace == QLatin1String(gaeb::kGaebXml2004Namespace)) {
        const QString stated = document.version.text;
        return stated == QLatin1String("3.0") || stated == QLatin1String("3.1") ? stated : QString();
    }
    // Captures the two-digit phase and a minor version of 1 to 3. E.g. ".../DA83/3.2" gives "3.2"
    // for phase 83 but empty for phase 84.
    static const QRegularExpression form(QStringLiteral("^http://www\\.gaeb\\.de/GAEB_DA_XML/DA(\\d\\d)/(3\\.[123])$"));
    const auto match = form.match(document.rootNamespace);
    return match.hasMatch() && match.captured(1).toInt() == phase ? match.captured(2) : QString();
}

void checkRoot(const X83Document& document, int phase, tender::Findings& findings)
{
    if (document.rootName != QLatin1String("GAEB"))
        addError(findings, document.rootLine, document.rootName,
                 QStringLiteral("Wurzelelement \"%1\" statt \"GAEB\"").arg(document.rootName), rule::kRootElement);
    // A recognised namespace needs no finding; the root name check above has already run either
    // way.
    if (!namespaceVersion(document, phase).isEmpty())
        return;
    const QString wanted = x83Namespace(phase);
    // Phase 84 is worded as an offer, and every other phase as a request for offers.
    const QString kind = phase == 84 ? QStringLiteral("ein Angebot") : QStringLiteral("eine Angebotsaufforderung");
    addError(findings, document.rootLine, document.rootName,
             document.rootNamespace.isEmpty()
                 ? QStringLiteral("Das Dokument hat keinen Namensraum; %1 steht im Namensraum %2").arg(kind, wanted)
                 : QStringLiteral("Namensraum \"%1\" statt \"%2\"").arg(document.rootNamespace, wanted),
             rule::kNamespace);
}

void checkValue(const X83Value& value, const QString& wanted, const QString& place, const QString& what, const char* rule, int missingLine,
                tender::Findings& findings)
{
    // The finding names the last path segment, e.g. "Version" for "GAEBInfo/Version".
    const QString element = place.section(QLatin1Char('/'), -1);
    // An absent value has no line of its own, so it is reported at missingLine.
    if (!value.present)
        addError(findings, missingLine, element, QStringLiteral("%1 (%2) fehlt").arg(what, place), rule);
    else if (value.text != wanted)
        addError(findings, value.line, element, QStringLiteral("%1 \"%2\" statt \"%3\"").arg(what, value.text, wanted), rule);
}

} // namespace

QString x83Namespace(int phase)
{
    return QStringLiteral("http://www.gaeb.de/GAEB_DA_XML/DA%1/3.3").arg(phase);
}

void checkX83Header(const X83Document& document, int phase, tender::Findings& findings)
{
    checkRoot(document, phase, findings);
    const QString version = namespaceVersion(document, phase);
    // Where the namespace fixes no version, 3.3 is expected, so a document with an unknown
    // namespace also gets a version finding unless it states 3.3.
    checkValue(document.version, version.isEmpty() ? QStringLiteral("3.3") : version, QStringLiteral("GAEBInfo/Version"),
               QStringLiteral("GAEB-DA-XML-Version"), rule::kVersion, document.rootLine, findings);
    // The phase is compared as text, so e.g. "083" differs from "83".
    checkValue(document.phase, QString::number(phase), QStringLiteral("Award/DP"), QStringLiteral("Austauschphase"), rule::kPhase,
               document.rootLine, findings);
    // A missing BoQ has no element line, so it is reported at the root's line.
    if (!document.hasBoQ)
        addError(findings, document.rootLine, QStringLiteral("Award"),
                 QStringLiteral("Das Dokument enthält kein Leistungsverzeichnis (Award/BoQ)"), rule::kBoQMissing);
}

} // namespace check
