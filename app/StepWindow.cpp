/*
 * Builds the common frame of the wizard's step windows and moves between them by handing over the
 * screen position. A window is centred only at its first show, and only when moveForward has not
 * marked it as placed; later shows leave it where it stands. moveForward and moveBack show the
 * target before hiding the current window.
 */
#include "app/StepWindow.h"

#include "app/ProgramEnd.h"
#include "app/WizardFont.h"
#include "platform/ClassicControls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace wizard {

Qt::WindowFlags stepWindowFlags()
{
    // CustomizeWindowHint clears the default title-bar buttons, so only the listed title and
    // minimise hints remain.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
}

StepWindow::StepWindow(const QString& caption, int clientWidth, int clientHeight, ProgramEnd& programEnd,
                       conversion::TenderSession& session)
    : QWidget(nullptr, stepWindowFlags()), programEnd_(programEnd), session_(session)
{
    setWindowTitle(caption);
    setFont(wizardFont());
    // A fixed size makes the given client size the only size, so the window cannot be resized.
    setFixedSize(clientWidth, clientHeight);
    // The button-face background; the texts keep their own colours.
    QPalette face = palette();
    // The Window colour is copied from Button so the background matches the button faces.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    // Built after the size is fixed, from the same client width and height.
    StatusBar1 = platform::makeStatusBar(this, clientWidth, clientHeight);
}

void StepWindow::showEvent(QShowEvent* event)
{
    if (!shownBefore_) {
        shownBefore_ = true;
        if (!positionGiven_) {
            // Falls back to the primary screen when the window has none yet; with no screen at all
            // the window stays where it is.
            QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                const QRect area = screen->availableGeometry();
                move(centredPlace(area, size()));
            }
        }
    }
    QWidget::showEvent(event);
}

QPoint centredPlace(const QRect& area, const QSize& size)
{
    // Example: area 0,0 1920x1040 and size 500x400 give centre (959,519) minus (250,200) =
    // (709,319).
    const QPoint centred = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // Clamped to the area's top-left corner, so a window larger than the area starts at its edge.
    return QPoint(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
}

void moveForward(QWidget& current, QWidget& next, const std::function<void()>& beforeShow)
{
    // Marked before the move so that its first show does not centre it away from the position just
    // given.
    if (auto* step = qobject_cast<StepWindow*>(&next))
        step->keepGivenPosition();
    next.move(current.pos());
    if (beforeShow)
        beforeShow();
    next.show();
    // Shown before the current one is hidden, so at no moment are both hidden.
    current.hide();
}

void moveBack(QWidget& current, QWidget& previous)
{
    previous.move(current.pos());
    previous.show();
    current.hide();
}

} // namespace wizard
