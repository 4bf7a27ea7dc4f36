// Any bytes as a GAEB file: either a tender with located findings or a
// platform::Error with a German text; never a crash, a hang or unbounded
// memory.
#include "gaeb/GaebFile.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const gaeb::ReadResult result = gaeb::readBytes(bytes, QStringLiteral("fuzz.d83"));
        // Every item keeps its parts; a finding always says something.
        tender::forEachItem(result.tender.boq, [](const tender::Item& item, const auto&) {
            if (item.ordinalParts.isEmpty())
                std::abort();
        });
        for (const tender::Finding& finding : result.findings)
            if (finding.text.isEmpty())
                std::abort();
    } catch (const platform::Error& e) {
        if (e.text().isEmpty())
            std::abort();
    }
    return 0;
}
