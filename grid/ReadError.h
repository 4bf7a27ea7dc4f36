#pragma once
// Reading stored grid settings failed: the stream is not what was written.

#include "platform/Errors.h"

namespace gridstore {

class EReadError : public platform::Error {
public:
    explicit EReadError(const QString& text) : platform::Error(QStringLiteral("EReadError"), text) {}
};

} // namespace gridstore
