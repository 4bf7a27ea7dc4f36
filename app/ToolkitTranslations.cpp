/*
 * Loads Qt's German base translation from the installed translations folder and installs it into
 * the running application.
 */
#include "app/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace wizard {

QString toolkitTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QTranslator* installGermanToolkitTexts()
{
    auto* application = QCoreApplication::instance();
    // Without an application object there is nothing to install into.
    if (!application)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"), toolkitTranslationsFolder()))
        return nullptr;
    // If loading fails, the unique_ptr deletes the translator; once it is parented here, the
    // application owns it and release hands back only the raw pointer.
    translator->setParent(application);
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}

} // namespace wizard
