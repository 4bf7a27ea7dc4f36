// varnelo: the wizard that turns a tender workbook into a GAEB 90 request
// file (.d83). It reads no arguments.
#include "app/Wizard.h"
#include "excel/SheetView.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    wizard::setApplicationTitle();
    int result = 0;
    {
        excel::SheetViewHost sheetView;
        wizard::Wizard steps;
        steps.start();
        result = QApplication::exec();
        wizard::Wizard::releaseSession();
    }
    return result;
}
