#include "app/Assist1.h"

#include "app/ProgramEnd.h"
#include "excel/Session.h"
#include "platform/AskingWindow.h"
#include "platform/ClassicControls.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#ifndef VARNELO_PRODUCT_URL
#define VARNELO_PRODUCT_URL "https://varnelo.example"
#endif

namespace wizard {

namespace {

QString productAddress()
{
    return QStringLiteral(VARNELO_PRODUCT_URL);
}

QString shownAddress()
{
    QString address = productAddress();
    for (const QString& prefix : {QStringLiteral("https://"), QStringLiteral("http://")})
        if (address.startsWith(prefix))
            address.remove(0, prefix.size());
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace

TForm1::TForm1(ProgramEnd& programEnd) : StepWindow(QStringLiteral("Varnelo - Schritt 1 von 5"), 392, 213, programEnd)
{
    Memo1 = platform::makeMemo(this, QRect(8, 8, 377, 97),
                               {QStringLiteral("Der Varnelo erstellt einfache Anfragedateien im D83-Format nach "),
                                QStringLiteral("GAEB90-Norm. Es werden ausschließlich LV-Gruppen- und Positionssätze "),
                                QStringLiteral("verarbeitet."), QString(),
                                QStringLiteral("Klicken Sie auf \"Weiter\" um fortzufahren bzw. auf \"Beenden\","),
                                QStringLiteral("um das Programm zu verlassen.")},
                               platform::MemoEditing::ReadOnly);

    Label1 = platform::makeLabel(this, QRect(109, 120, 178, 13), shownAddress());
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont underlined;
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(palette);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);

    Button1 = platform::makeButton(this, QRect(88, 152, 75, 25), QStringLiteral("B&eenden"));
    Button2 = platform::makeButton(this, QRect(224, 152, 75, 25), QStringLiteral("&Weiter"));
    QWidget::setTabOrder(Button1, Button2);
    Button2->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Beenden);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Weiter1);
}

QString TForm1::productPage()
{
    QString address = productAddress();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address + QStringLiteral("/index.html");
}

void TForm1::Weiter1()
{
    if (nextStep())
        moveForward(*this, *nextStep());
}

void TForm1::Beenden()
{
    platform::AskingWindow asking(this);
    try {
        if (excel::Registry::IsObjectActive(excel::kProgId))
            excel::session().excel_app.reset();
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::describe(e));
    }
    programEnd().request();
}

void TForm1::GetLink()
{
    QDesktopServices::openUrl(QUrl(productPage()));
}

void TForm1::Wenn_inaktiv()
{
    if (topmost_)
        return;
    topmost_ = true;
    for (QWidget* window : wizardWindows_) {
        const bool wasVisible = window->isVisible();
        const QPoint place = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (wasVisible) {
            window->move(place);
            window->show();
        }
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GetLink();
        return true;
    }
    return StepWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    programEnd().request();
}

} // namespace wizard
