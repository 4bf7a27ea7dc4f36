// varnelo: the wizard that turns a tender workbook into a GAEB 90 request
// file (.d83). It reads no arguments.
#include "app/ToolkitTranslations.h"
#include "app/Wizard.h"
#include "excel/SheetView.h"
#include "platform/FileWriting.h"
#include "platform/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::ignoreFileSizeSignal();
    platform::useWidgetDialogs();
    wizard::setApplicationTitle();
    // The standard dialogs speak German like the rest of the program; without
    // the translation package they stay in English and everything else works.
    wizard::installGermanToolkitTexts();
    int result = 0;
    {
        excel::SheetViewHost sheetView;
        wizard::Wizard steps;
        steps.setSheetView(&sheetView);
        steps.start();
        result = QApplication::exec();
        wizard::Wizard::releaseSession();
    }
    return result;
}
