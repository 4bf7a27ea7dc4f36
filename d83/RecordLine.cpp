#include "d83/RecordLine.h"

#include "d83/Fields.h"

#include <cassert>

namespace d83 {

RecordLine::RecordLine(const char* type) : bytes_(type)
{
    bytes_.reserve(80);
}

RecordLine& RecordLine::add(const QByteArray& field)
{
    bytes_.append(field);
    return *this;
}

RecordLine& RecordLine::blanks(int count)
{
    bytes_.append(count, ' ');
    return *this;
}

void RecordLine::writeTo(D83File& file, long long number) const
{
    assert(bytes_.size() == kFieldWidth);
    file.write(bytes_);
    file.write(satzcount(number));
    file.endLine();
}

} // namespace d83
