#pragma once
// The wizard as a whole: the five step windows, created at start in order
// and living until the program ends, with exactly one of them visible, and
// the session they share: the workbook opened in step 2, the request file
// of step 4 and the run of step 5.

#include "app/ProgramEnd.h"
#include "conversion/TenderSession.h"
#include "varnelo/Version.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;
namespace excel {
class SheetViewHost;
}

namespace wizard {

class TForm1;
class TForm5;
class TForm2;
class TForm3;
class TForm4;

inline constexpr const char* kApplicationTitle = varnelo::kProgramTitle;
inline constexpr int kHintTimeMs = 100000;

class Wizard {
public:
    // Creates Form1 to Form5 in this order (each create handler runs then),
    // links the moves between them, sets the hint time, binds the
    // application's deactivation to Form1's Wenn_inaktiv and F1 of every
    // step to the handbook.
    Wizard();
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    // Shows the main window Form1, centred. With a workbook named, step 2
    // opens it then, as its open dialog would, and the user finds it
    // opened there after step 1.
    void start(const QString& workbook = QString());
    QList<QWidget*> windows() const;
    // The window that shows the workbook, where step 5 shows a finding's
    // row. Not owned; may be null.
    void setSheetView(excel::SheetViewHost* sheetView);
    ProgramEnd& programEnd() { return programEnd_; }
    conversion::TenderSession& session() { return session_.tender; }

    // What the program holds from step 2 is released when it ends.
    void releaseSession();

    // Declared first: the windows refer to them until they are gone.
    ProgramEnd programEnd_;
    conversion::OwnedTenderSession session_;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm4> Form4;
    std::unique_ptr<TForm5> Form5;

private:
    void linkSteps();
    void focusOnShow();
    void setHintTime();
    void bindDeactivation();
    void bindHelpKey();
};

// Sets the application title everywhere it is shown.
void setApplicationTitle();

} // namespace wizard
