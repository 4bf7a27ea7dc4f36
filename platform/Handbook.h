#pragma once
// The German handbook the package installs beside the programs, which F1
// and the welcome page's link open.

#include <QString>
#include <QUrl>

namespace platform {

// Where the package puts the handbook, seen from the program's folder:
// `<executableDir>/../share/varnelo/handbuch/index.html`.
QString installedHandbookPage(const QString& executableDir);

// The installed handbook when it is there, else `sourcePage` (the page in
// the source tree, for a program run from its build folder) when that
// exists; empty when neither is there.
QString handbookPage(const QString& executableDir, const QString& sourcePage);

// The handbook page opened at one of its chapters (the anchor `chapter`).
QUrl handbookChapter(const QString& page, const QString& chapter);

} // namespace platform
