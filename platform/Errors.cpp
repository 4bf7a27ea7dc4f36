/*
 * Maps any caught exception to a kind and a text: Error subclasses give their own, bad_alloc and
 * out_of_range get fixed kind names, and anything else is "Exception" with its what() text.
 */
#include "platform/Errors.h"

#include <new>
#include <stdexcept>

namespace platform {

// what_ is built from kind_ and text_, which are initialised before it because of their
// declaration order.
Error::Error(QString kind, QString text)
    : kind_(std::move(kind)), text_(std::move(text)), what_((kind_ + QStringLiteral(" : ") + text_).toStdString())
{
}

QString errorKind(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Error*>(&e))
        return own->kind();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("EOutOfMemory");
    if (dynamic_cast<const std::out_of_range*>(&e))
        return QStringLiteral("ERangeError");
    return QStringLiteral("Exception");
}

QString errorText(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Error*>(&e))
        return own->text();
    return QString::fromLocal8Bit(e.what());
}

QString describe(const std::exception& e)
{
    return errorKind(e) + QStringLiteral(" : ") + errorText(e);
}

QString report(const QString& lead, const std::exception& e)
{
    return lead + QStringLiteral("\n\n") + describe(e);
}

} // namespace platform
