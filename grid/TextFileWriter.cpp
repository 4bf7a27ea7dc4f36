#include "grid/TextFileWriter.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

TextFileWriter::TextFileWriter(const QString& fileName) : file_(fileName)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2").arg(fileName, file_.errorString()));
}

void TextFileWriter::fail()
{
    throw platform::EInOutError(
        QStringLiteral("Fehler beim Schreiben der Datei \"%1\": %2").arg(file_.fileName(), file_.errorString()));
}

void TextFileWriter::writeLine(QStringView line)
{
    QByteArray bytes = platform::toCp1252(line);
    bytes.append("\r\n", 2);
    if (file_.write(bytes) != bytes.size())
        fail();
}

void TextFileWriter::close()
{
    if (!file_.flush())
        fail();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fail();
}
