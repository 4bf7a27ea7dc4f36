#pragma once
// The two readers behind readBytes; each fills a ReadResult or throws a
// located platform::EConvertError.

#include "gaeb/GaebFile.h"

namespace gaeb {

ReadResult readGaeb90(const QByteArray& bytes, const QString& fileName, const FileType& type);
ReadResult readGaebXml(const QByteArray& bytes, const QString& fileName, const FileType& type);

// "„name“" as messages quote a file.
QString quotedName(const QString& fileName);

} // namespace gaeb
