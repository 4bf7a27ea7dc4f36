#pragma once
// One record line in the making: the type, the fields of columns 3 to 74,
// then the record number.

#include "d83/LineSink.h"

#include <QByteArray>

namespace d83 {

class RecordLine {
public:
    explicit RecordLine(const char* type);
    RecordLine& add(const QByteArray& field);
    RecordLine& blanks(int count);
    // Appends the record number and writes the line with its line end.
    void writeTo(LineSink& output, long long number) const;

private:
    QByteArray bytes_;
};

} // namespace d83
