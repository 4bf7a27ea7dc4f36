#pragma once
// Tells when the user leaves the wizard for another program: the
// application loses activation, or the sheet view, which stands for the
// spreadsheet application, comes forward.

#include <QObject>

#include <functional>

namespace wizard {

class DeactivationWatch : public QObject {
    Q_OBJECT

public:
    DeactivationWatch(std::function<void()> onLeft, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onLeft_;
};

} // namespace wizard
