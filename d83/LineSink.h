#pragma once
// Where the record writers put their lines: the request file in a run,
// memory in a test. The sink keeps the file's system details to itself.

#include <QByteArrayView>

namespace d83 {

class LineSink {
public:
    virtual ~LineSink() = default;
    // Writes one whole line and its line end. Throws platform::EInOutError
    // when it cannot be written; the line then counts as not written.
    virtual void writeLine(QByteArrayView line) = 0;
};

} // namespace d83
