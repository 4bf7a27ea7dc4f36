// The registry of running spreadsheet instances, keyed by program identifier.

#include "excel/EngineApplication.h"
#include "excel/SpreadsheetHost.h"

#include "platform/Errors.h"

#include <map>

namespace excel {
namespace {

// Program identifiers ignore letter case.
QString keyOf(const QString& progId)
{
    // Surrounding spaces are ignored too, so " X " and "x" share one key.
    return progId.trimmed().toLower();
}

bool isKnownClass(const QString& progId)
{
    // kProgId is the only class known; any other identifier is rejected by requireKnownClass or
    // reported inactive.
    return keyOf(progId) == keyOf(kProgId);
}

std::map<QString, std::shared_ptr<Application>>& running()
{
    // Holds at most one instance per key and is created on first use.
    static std::map<QString, std::shared_ptr<Application>> instances;
    return instances;
}

void requireKnownClass(const QString& progId)
{
    if (!isKnownClass(progId))
        throw platform::ESpreadsheetError(QStringLiteral("Ungültige Klassenzeichenfolge \"%1\".").arg(progId));
}

} // namespace

bool Registry::IsObjectActive(const QString& progId)
{
    // An unknown identifier gives false here rather than throwing.
    return isKnownClass(progId) && running().count(keyOf(progId)) > 0;
}

std::shared_ptr<Application> Registry::attach(const QString& progId)
{
    requireKnownClass(progId);
    const auto it = running().find(keyOf(progId));
    if (it == running().end())
        throw platform::ESpreadsheetError(
            QStringLiteral("Es läuft keine Instanz von \"%1\", mit der eine Verbindung hergestellt werden kann.").arg(progId));
    return it->second;
}

std::shared_ptr<Application> Registry::start(const QString& progId)
{
    requireKnownClass(progId);
    auto app = std::make_shared<EngineApplication>();
    // A start replaces any instance already under the key, and the registry drops its reference to
    // the old one.
    running()[keyOf(progId)] = app;
    return app;
}

void Registry::unregister(const Application* app)
{
    // Removes every entry that holds `app`, comparing pointers; a pointer not registered changes
    // nothing.
    auto& instances = running();
    for (auto it = instances.begin(); it != instances.end();) {
        if (it->second.get() == app) {
            // Released only after the entry is gone, as the instance may end with it.
            const std::shared_ptr<Application> keep = std::move(it->second);
            it = instances.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace excel
