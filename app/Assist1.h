#pragma once
// Step 1: the welcome page.

#include "app/StepWindow.h"

#include <QList>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wizard {

class TForm1 : public StepWindow {
    Q_OBJECT

public:
    TForm1(ProgramEnd& programEnd, conversion::TenderSession& session);

    // The windows that stay above other programs once the application has
    // lost activation.
    void setWizardWindows(QList<QWidget*> windows) { wizardWindows_ = std::move(windows); }
    // What the link label opens: the product page "/index.html" or, where
    // the build names no product address, the installed handbook; empty
    // when neither is there.
    static QString productPage();
    // How the desktop is asked to open a page; true when a browser took it.
    // The desktop's own way unless a test sets another.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener_ = std::move(opener); }
    // Whether the wizard has been made topmost.
    bool isTopmost() const { return topmost_; }

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

public slots:
    void Weiter1();
    void Beenden();
    void GetLink();
    void Wenn_inaktiv();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> wizardWindows_;
    std::function<bool(const QUrl&)> urlOpener_;
    bool topmost_ = false;
};

} // namespace wizard
