#include "d83/RecordLine.h"

#include "d83/Fields.h"

#include "platform/Errors.h"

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

void RecordLine::writeTo(LineSink& output, long long number) const
{
    const QByteArray line = bytes_ + satzcount(number);
    // A record of another length would shift every column of the reader's
    // view; it is never written.
    if (line.size() != kRecordWidth)
        throw platform::EInternalError(
            QStringLiteral("Interner Fehler: Satz %1 (Satznummer %2) hätte %3 statt %4 Zeichen und wird nicht geschrieben.")
                .arg(QString::fromLatin1(bytes_.left(2)))
                .arg(number)
                .arg(line.size())
                .arg(kRecordWidth));
    output.writeLine(line);
}

} // namespace d83
