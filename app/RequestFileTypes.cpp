/*
 * Holds the fixed table of request file types and maps to it from the save dialog's filter text
 * and from an output format. Both lookups scan the table in order and fall back to its first
 * entry.
 */
#include "app/RequestFileTypes.h"

#include <QStringList>

namespace wizard {

const std::vector<RequestFileType>& requestFileTypes()
{
    // Built once on the first call and kept for the program's life, so the references returned
    // stay valid. The two GAEB 90 entries share the d83 extension and differ in layout and format.
    static const std::vector<RequestFileType> types{
        {QStringLiteral("GAEB 90 klassisch (*.d83)"), d83::Layout::Classic, QStringLiteral("d83"), conversion::OutputFormat::D83Classic},
        {QStringLiteral("GAEB 90 vollständig (*.d83)"), d83::Layout::Complete, QStringLiteral("d83"),
         conversion::OutputFormat::D83Complete},
        {QStringLiteral("GAEB DA XML (*.x83)"), d83::Layout::Classic, QStringLiteral("x83"), conversion::OutputFormat::X83},
    };
    return types;
}

QString requestFileFilter()
{
    QStringList entries;
    for (const RequestFileType& type : requestFileTypes())
        entries << type.filter;
    // Joined with ";;", the separator the dialog's filter list uses; three types give two
    // separators.
    return entries.join(QStringLiteral(";;"));
}

const RequestFileType& requestFileType(const QString& filter)
{
    for (const RequestFileType& type : requestFileTypes()) {
        if (type.filter == filter)
            return type;
    }
    // Text not in the list, an empty filter included, yields the first type, classic GAEB 90.
    return requestFileTypes().front();
}

const RequestFileType& requestFileType(conversion::OutputFormat format)
{
    for (const RequestFileType& type : requestFileTypes()) {
        if (type.format == format)
            return type;
    }
    // A format without an entry also yields the first type.
    return requestFileTypes().front();
}

} // namespace wizard
