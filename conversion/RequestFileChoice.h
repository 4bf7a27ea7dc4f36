#pragma once
// Opening the request file that step 4 and the command line name: the one
// place that decides whether a name may receive the records.

#include "d83/D83File.h"

#include <QString>

namespace conversion {

// Opens `path` for the run. Throws platform::EInOutError whose text says
// why, in words, when the name is the workbook itself, no regular file, or
// cannot be written.
void openRequestFile(d83::D83File& file, const QString& path, const QString& workbookPath);

// "{path} kann nicht erstellt werden!" followed by the reason.
QString cannotCreateMessage(const QString& path, const QString& reason);

} // namespace conversion
