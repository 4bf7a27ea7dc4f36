#pragma once
// What the step windows of the wizard share: a fixed client size, a single
// border with minimising as the only title-bar action, the button-face
// background, the status bar at the bottom, and the placement rule (centred
// in the work area when first shown, unless a forward move has given the
// window its position).

#include <QWidget>

#include <functional>

class QStatusBar;

namespace conversion {
class TenderSession;
}

namespace wizard {

class ProgramEnd;

class StepWindow : public QWidget {
    Q_OBJECT

public:
    // `session` is the wizard's, shared by all steps; it outlives the window.
    StepWindow(const QString& caption, int clientWidth, int clientHeight, ProgramEnd& programEnd, conversion::TenderSession& session);

    // From now on the window keeps the position it is given.
    void keepGivenPosition() { positionGiven_ = true; }
    // The windows that "&Zurück" and "&Weiter" lead to.
    void setNeighbours(QWidget* previous, QWidget* next)
    {
        previous_ = previous;
        next_ = next;
    }

    QStatusBar* StatusBar1 = nullptr;

protected:
    ProgramEnd& programEnd() { return programEnd_; }
    conversion::TenderSession& session() { return session_; }
    const conversion::TenderSession& session() const { return session_; }
    QWidget* previousStep() const { return previous_; }
    QWidget* nextStep() const { return next_; }
    void showEvent(QShowEvent* event) override;

private:
    ProgramEnd& programEnd_;
    conversion::TenderSession& session_;
    QWidget* previous_ = nullptr;
    QWidget* next_ = nullptr;
    bool positionGiven_ = false;
    bool shownBefore_ = false;
};

// Where a window of `size` stands when centred in `area`; a window larger
// than the area keeps its top-left corner inside it, so that its title bar
// can always be reached.
QPoint centredPlace(const QRect& area, const QSize& size);

// The window flags of a step window: title, minimise button, nothing else.
Qt::WindowFlags stepWindowFlags();

// "&Weiter": the next window takes the current one's top-left corner, is
// filled by `beforeShow` and shown, and the current one is hidden.
void moveForward(QWidget& current, QWidget& next, const std::function<void()>& beforeShow = {});
// "&Zurück": the previous window takes the current one's top-left corner,
// is shown, and the current one is hidden.
void moveBack(QWidget& current, QWidget& previous);

} // namespace wizard
