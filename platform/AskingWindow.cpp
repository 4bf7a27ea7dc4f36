/*
 * Holds the window of the innermost live AskingWindow guard and chooses the parent for boxes and
 * file dialogs from it. Each guard saves the window it replaces and restores it when destroyed, so
 * guards end in reverse order.
 */
#include "platform/AskingWindow.h"

#include <QApplication>

namespace platform {
namespace {

QPointer<QWidget> g_asking;

bool isShownWindow(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized();
}

// A box parented to a window that stays on top stays above it too.
QWidget* visibleTopLevelWindow()
{
    QWidget* anyShown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::Window || !isShownWindow(window))
            continue;
        if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
        if (!anyShown)
            anyShown = window;
    }
    return anyShown;
}

} // namespace

AskingWindow::AskingWindow(QWidget* window) : previous_(g_asking)
{
    // window() takes the top-level ancestor, so a guard built from a child widget names its whole
    // window.
    g_asking = window ? window->window() : nullptr;
}

AskingWindow::~AskingWindow()
{
    g_asking = previous_;
}

QWidget* dialogParent()
{
    if (isShownWindow(g_asking))
        return g_asking;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return visibleTopLevelWindow();
}

} // namespace platform
