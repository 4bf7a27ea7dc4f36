#pragma once
// The program's icon (a workbook sheet whose rows become a request file),
// built into the program in the sizes the desktop draws it in.

#include <QIcon>

namespace wizard {

// The icon with all its sizes.
QIcon programIcon();

// Makes it the icon of every window of the application, those made later
// included.
void installProgramIcon();

} // namespace wizard
