#pragma once
// What the welcome window's link opens: the product's web page where the
// build names a product address, else the German handbook installed with
// the program (in a build tree, the handbook's source page).

#include <QString>
#include <QUrl>

namespace wizard {

// The product address a build names, without trailing slashes; empty when
// `configured` is empty or the placeholder "varnelo.example", which names
// no real page.
QString productAddress(const QString& configured);

// The handbook page: `<executableDir>/../share/varnelo/handbuch/index.html`
// when installed, else `sourcePage` when that exists; empty when neither is
// there.
QString handbookPage(const QString& executableDir, const QString& sourcePage);

struct ProductLink {
    QUrl target;   // empty when there is nothing to open
    QString text;  // what the link label reads
    QString where; // the address or file, as a message names it
};

// The link for `configured` address and the handbook found from
// `executableDir` or at `sourcePage`.
ProductLink productLink(const QString& configured, const QString& executableDir, const QString& sourcePage);

// The link of this program as built and installed.
ProductLink programProductLink();

} // namespace wizard
