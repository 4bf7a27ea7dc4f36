#pragma once
// A popup menu that a grid column can carry: it opens on a right click in
// the column when AutoPopup is on, and remembers the control that opened it.

#include <QMenu>
#include <QPointer>

class TPopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit TPopupMenu(QWidget* parent = nullptr) : QMenu(parent) {}

    bool AutoPopup() const { return autoPopup_; }
    void setAutoPopup(bool on) { autoPopup_ = on; }
    QWidget* PopupComponent() const { return popupComponent_; }
    void setPopupComponent(QWidget* component) { popupComponent_ = component; }

private:
    bool autoPopup_ = true;
    QPointer<QWidget> popupComponent_;
};
