#pragma once
// What a drop onto step 2 brings: the first local file among the dropped
// ones whose type the open dialog lists.

#include <QString>

class QMimeData;

namespace wizard {

// Its full name, or empty when the drop holds no such file (remote
// addresses, folders, other types, plain text).
QString droppedWorkbook(const QMimeData* data);

} // namespace wizard
