#include "check/RuleIds.h"
#include "check/X83Rules.h"

#include <QRegularExpression>

namespace check {
namespace {

void addError(tender::Findings& findings, int line, const QString& element, const QString& text, const char* rule)
{
    findings.push_back(x83Finding(tender::Severity::Error, line, element, 0, text, rule));
}

// The phase-83 namespaces of the versions the check knows; the version
// the namespace names is the one GAEBInfo/Version must state.
QString namespaceVersion(const QString& uri)
{
    static const QRegularExpression form(QStringLiteral("^http://www\\.gaeb\\.de/GAEB_DA_XML/DA83/(3\\.[123])$"));
    const auto match = form.match(uri);
    return match.hasMatch() ? match.captured(1) : QString();
}

void checkRoot(const X83Document& document, tender::Findings& findings)
{
    if (document.rootName != QLatin1String("GAEB"))
        addError(findings, document.rootLine, document.rootName,
                 QStringLiteral("Wurzelelement \"%1\" statt \"GAEB\"").arg(document.rootName), rule::kRootElement);
    if (!namespaceVersion(document.rootNamespace).isEmpty())
        return;
    const QString wanted = QLatin1String(kX83Namespace);
    addError(findings, document.rootLine, document.rootName,
             document.rootNamespace.isEmpty()
                 ? QStringLiteral("Das Dokument hat keinen Namensraum; eine Angebotsaufforderung steht im Namensraum %1").arg(wanted)
                 : QStringLiteral("Namensraum \"%1\" statt \"%2\"").arg(document.rootNamespace, wanted),
             rule::kNamespace);
}

void checkValue(const X83Value& value, const QString& wanted, const QString& place, const QString& what, const char* rule, int missingLine,
                tender::Findings& findings)
{
    const QString element = place.section(QLatin1Char('/'), -1);
    if (!value.present)
        addError(findings, missingLine, element, QStringLiteral("%1 (%2) fehlt").arg(what, place), rule);
    else if (value.text != wanted)
        addError(findings, value.line, element, QStringLiteral("%1 \"%2\" statt \"%3\"").arg(what, value.text, wanted), rule);
}

} // namespace

void checkX83Header(const X83Document& document, tender::Findings& findings)
{
    checkRoot(document, findings);
    const QString version = namespaceVersion(document.rootNamespace);
    checkValue(document.version, version.isEmpty() ? QStringLiteral("3.3") : version, QStringLiteral("GAEBInfo/Version"),
               QStringLiteral("GAEB-DA-XML-Version"), rule::kVersion, document.rootLine, findings);
    checkValue(document.phase, QStringLiteral("83"), QStringLiteral("Award/DP"), QStringLiteral("Austauschphase"), rule::kPhase,
               document.rootLine, findings);
    if (!document.hasBoQ)
        addError(findings, document.rootLine, QStringLiteral("Award"),
                 QStringLiteral("Das Dokument enthält kein Leistungsverzeichnis (Award/BoQ)"), rule::kBoQMissing);
}

} // namespace check
