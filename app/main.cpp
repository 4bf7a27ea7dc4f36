// varnelo: the wizard that turns a tender workbook into a GAEB 90 request
// file (.d83). `varnelo WORKBOOK` starts it with that workbook opened.
#include "app/CommandLine.h"
#include "app/ToolkitTranslations.h"
#include "app/Wizard.h"
#include "excel/SheetView.h"
#include "platform/ExitCleanup.h"
#include "platform/FileWriting.h"
#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    // Interrupted (Ctrl+C in the terminal it was started from, the session
    // ending), the wizard leaves nothing behind: the conversion program's
    // processes end, the private files go, the output stays as it was.
    platform::endOnTerminationSignals();
    // Help and version need no display: they are answered before the
    // application is made.
    const wizard::CommandLine line = wizard::parseCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case wizard::CommandLine::Action::PrintHelp:
        print(stdout, wizard::helpText());
        return 0;
    case wizard::CommandLine::Action::PrintVersion:
        print(stdout, wizard::versionText());
        return 0;
    case wizard::CommandLine::Action::Refuse:
        print(stderr, QStringLiteral("varnelo: %1\n%2").arg(line.error, wizard::helpText()));
        return 2;
    case wizard::CommandLine::Action::RunWizard:
        break;
    }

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
        steps.start(line.workbook);
        result = QApplication::exec();
        steps.releaseSession();
    }
    return result;
}
