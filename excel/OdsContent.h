#pragma once
// Reads the content part of an OpenDocument spreadsheet (content.xml): its
// automatic styles, then every table as a sheet. Rows and cells repeated
// by count are stored once for each repetition when they hold something;
// repeated empty ones cost nothing, however many there are. Covered cells
// of merged ranges take their columns and read as empty. Fails with
// LoadFailure.

#include "excel/LoadedWorkbook.h"
#include "excel/OdsStyles.h"

#include <QIODevice>
#include <QString>

#include <vector>

namespace excel {

// `part` names the part in messages; `styles` holds the styles of the
// styles part and takes the automatic styles of this one.
std::vector<LoadedSheet> readOdsContent(QIODevice& device, const QString& part, OdsStyles& styles);

} // namespace excel
