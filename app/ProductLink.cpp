/*
 * Chooses what the welcome link opens. A configured product address that is not the placeholder
 * gives its index.html. Otherwise a handbook page found by the platform code is opened as a local
 * file. When neither exists, the target is empty and only the installed handbook path is named.
 * The two build macros are empty strings unless the build defines them.
 */
#include "app/ProductLink.h"

#include "platform/Handbook.h"

#include <QCoreApplication>

#ifndef VARNELO_PRODUCT_URL
#define VARNELO_PRODUCT_URL ""
#endif
#ifndef VARNELO_SOURCE_HANDBOOK
#define VARNELO_SOURCE_HANDBOOK ""
#endif

namespace wizard {
namespace {

QString withoutScheme(QString address)
{
    // Strips either scheme, case-sensitively. The result is used only for the placeholder test and
    // the link text.
    for (const QString& prefix : {QStringLiteral("https://"), QStringLiteral("http://")})
        if (address.startsWith(prefix))
            address.remove(0, prefix.size());
    return address;
}

} // namespace

QString productAddress(const QString& configured)
{
    QString address = configured.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (withoutScheme(address).compare(QLatin1String("varnelo.example"), Qt::CaseInsensitive) == 0)
        return {};
    return address;
}

QString handbookPage(const QString& executableDir, const QString& sourcePage)
{
    return platform::handbookPage(executableDir, sourcePage);
}

ProductLink productLink(const QString& configured, const QString& executableDir, const QString& sourcePage)
{
    const QString address = productAddress(configured);
    if (!address.isEmpty())
        return {QUrl(address + QStringLiteral("/index.html")), withoutScheme(address), address + QStringLiteral("/index.html")};
    const QString page = handbookPage(executableDir, sourcePage);
    const QString text = QStringLiteral("Handbuch");
    if (page.isEmpty())
        return {QUrl(), text, platform::installedHandbookPage(executableDir)};
    return {QUrl::fromLocalFile(page), text, page};
}

ProductLink programProductLink()
{
    return productLink(QStringLiteral(VARNELO_PRODUCT_URL), QCoreApplication::applicationDirPath(),
                       QStringLiteral(VARNELO_SOURCE_HANDBOOK));
}

} // namespace wizard
