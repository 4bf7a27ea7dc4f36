/*
 * Builds the first wizard page: a read-only welcome text, a label that works as a link to the
 * product page or handbook, and buttons to quit or go on to step 2. The label has no click signal
 * of its own, so the event filter turns a left-button release or Enter, Return or Space on it into
 * GetLink, and draws a frame while it holds the focus. Quitting, by button or by closing the
 * window, ends in a request on the shared ProgramEnd. Wenn_inaktiv gives every window passed to
 * setWizardWindows the stay-on-top hint, once.
 */
#include "app/Assist1.h"

#include "app/ProductLink.h"
#include "app/ProgramEnd.h"
#include "conversion/TenderSession.h"
#include "platform/AskingWindow.h"
#include "platform/ClassicControls.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

namespace wizard {

TForm1::TForm1(ProgramEnd& programEnd, conversion::TenderSession& session)
    : StepWindow(QStringLiteral("Varnelo - Schritt 1 von 5"), 392, 213, programEnd, session)
{
    Memo1 = platform::makeMemo(this, QRect(8, 8, 377, 97),
                               {QStringLiteral("Der Varnelo erstellt Anfragedateien in den Formaten GAEB 90 klassisch,"),
                                QStringLiteral("GAEB 90 vollständig (beide .d83) und GAEB DA XML (.x83) aus"),
                                QStringLiteral("Arbeitsmappen und GAEB-Dateien."), QString(),
                                QStringLiteral("Klicken Sie auf \"Weiter\" um fortzufahren bzw. auf \"Beenden\","),
                                QStringLiteral("um das Programm zu verlassen.")},
                               platform::MemoEditing::ReadOnly);

    Label1 = platform::makeLabel(this, QRect(109, 120, 178, 13), programProductLink().text);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A default-constructed QFont is the application font, so the label keeps its family and size
    // and only gains the underline.
    QFont underlined;
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(palette);
    Label1->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, opened with Enter or Space, framed while it has the focus.
    Label1->setFocusPolicy(Qt::TabFocus);
    // Routes the label's mouse, key and focus events through eventFilter below.
    Label1->installEventFilter(this);

    Button1 = platform::makeButton(this, QRect(88, 152, 75, 25), QStringLiteral("B&eenden"));
    Button2 = platform::makeButton(this, QRect(224, 152, 75, 25), QStringLiteral("&Weiter"));
    QWidget::setTabOrder(Button1, Button2);
    // Tab runs Beenden, Weiter, then the link; the memo is left out of the tab order.
    QWidget::setTabOrder(Button2, Label1);
    Button2->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Beenden);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Weiter1);
}

QString TForm1::productPage()
{
    // An empty target gives an empty string, which the header documents as meaning that neither
    // page is present.
    return programProductLink().target.toString();
}

void TForm1::Weiter1()
{
    // With no following step the click does nothing.
    if (nextStep())
        moveForward(*this, *nextStep());
}

void TForm1::Beenden()
{
    platform::AskingWindow asking(this);
    try {
        // The held application is released only while the host reports a running instance; any
        // error is shown and the program still asks to end.
        if (excel::Registry::IsObjectActive(excel::kProgId))
            session().spreadsheet().excel_app.reset();
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::describe(e));
    }
    programEnd().request();
}

void TForm1::GetLink()
{
    platform::AskingWindow asking(this);
    const ProductLink link = programProductLink();
    // link.where names the place that was looked in, so the message can tell the user where the
    // handbook was expected.
    if (link.target.isEmpty()) {
        platform::dialogs().showMessage(
            QStringLiteral("Das Handbuch ist nicht installiert.\n\nErwartet wurde es unter %1.").arg(link.where));
        return;
    }
    // A test can set urlOpener_ in place of the desktop service; a false result from either means
    // no browser took the page.
    const bool opened = urlOpener_ ? urlOpener_(link.target) : QDesktopServices::openUrl(link.target);
    if (!opened)
        platform::dialogs().showMessage(QStringLiteral("Es kann kein Browser gestartet werden.\n\n"
                                                       "Öffnen Sie bitte %1 selbst in einem Browser.")
                                            .arg(link.where));
}

void TForm1::Wenn_inaktiv()
{
    // topmost_ is never cleared here, so the hint is applied on the first call only.
    if (topmost_)
        return;
    topmost_ = true;
    for (QWidget* window : wizardWindows_) {
        const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
        // The window system is told on the window as it stands. Setting the
        // widget's flags would hide a shown window and make it anew, and a
        // window made anew comes back lower by the height of its title bar.
        window->overrideWindowFlags(flags);
        // A window that was never shown has no handle yet; its widget flags already carry the hint
        // and are used when it is created.
        if (QWindow* handle = window->windowHandle())
            handle->setFlags(flags);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GetLink();
        // Returning true consumes the release, so the label does nothing further with it.
        return true;
    }
    if (watched == Label1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            GetLink();
            return true;
        }
    }
    if (watched == Label1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Label1->setFrameStyle(event->type() == QEvent::FocusIn ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    // Focus events and every other event still reach the base filter.
    return StepWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the window is not refused here; ProgramEnd decides how the program ends.
    event->accept();
    programEnd().request();
}

} // namespace wizard
