// Any text as a quantity: either the 11-digit field or EInvalidQuantity.
#include "d83/Quantity.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // German regional settings are built once and shared by all inputs.
    static const auto german = platform::RegionalSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    // Bytes that are not UTF-8 decode to replacement characters, so any input becomes some text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Only EInvalidQuantity is an expected outcome. Any other exception leaves the function, and a
    // field that is not eleven digits aborts.
    try {
        const QByteArray field = d83::FormatMenge(text, german);
        if (field.size() != 11)
            std::abort();
        for (char c : field)
            if (c < '0' || c > '9')
                std::abort();
    } catch (const d83::EInvalidQuantity&) {
    }
    return 0;
}
