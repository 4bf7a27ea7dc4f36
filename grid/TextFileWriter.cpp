/*
 * Collects lines as code page 1252 bytes, each ended by CR LF, and hands the whole buffer to
 * saveFileContent in close(); the constructor rejects an unusable name before any line is written.
 */
#include "grid/TextFileWriter.h"

#include "grid/GridFileSaving.h"

#include "platform/CodePage.h"

namespace gridstore {

TextFileWriter::TextFileWriter(const QString& fileName) : fileName_(fileName)
{
    refuseUnsavableFile(fileName_);
}

void TextFileWriter::writeLine(QStringView line)
{
    bytes_.append(platform::toCp1252(line));
    bytes_.append("\r\n", 2);
}

void TextFileWriter::close()
{
    saveFileContent(fileName_, bytes_);
}

} // namespace gridstore
