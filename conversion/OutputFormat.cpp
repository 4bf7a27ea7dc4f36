#include "conversion/OutputFormat.h"

namespace conversion {

d83::Layout layoutOf(OutputFormat format)
{
    return format == OutputFormat::D83Complete ? d83::Layout::Complete : d83::Layout::Classic;
}

OutputFormat formatOf(d83::Layout layout)
{
    return layout == d83::Layout::Complete ? OutputFormat::D83Complete : OutputFormat::D83Classic;
}

OutputFormat formatForName(const QString& path, OutputFormat fallback)
{
    return path.endsWith(QLatin1String(".x83"), Qt::CaseInsensitive) ? OutputFormat::X83 : fallback;
}

} // namespace conversion
