/*
 * Builds the icon from PNG files embedded as resources, one for each size from 16 to 256 pixels,
 * and sets it as the application-wide window icon.
 */
#include "app/ProgramIcon.h"

#include <QApplication>

namespace wizard {

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/varnelo/icons/%1x%1/apps/varnelo.png").arg(size), QSize(size, size));
    return icon;
}

void installProgramIcon()
{
    QApplication::setWindowIcon(programIcon());
}

} // namespace wizard
