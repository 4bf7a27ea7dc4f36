// The step windows on a screen scaled by 2 (QT_SCALE_FACTOR), the logical
// size of a 2732x1536 screen being 1366x768: a scalable font whose texts
// fit their controls, and every window inside the screen. The scale must be
// set before the application exists, so this program has its own main.

#include "app/Assist3.h"
#include "app/StepWindow.h"
#include "app/Wizard.h"
#include "app/WizardFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "ScaledScreen.h"

namespace wizard::testing {
namespace {

QString shownText(QWidget* widget)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    return text.remove(QLatin1Char('&'));
}

TEST(ScaledScreen, ScalableFontOfTheSameWidths)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    EXPECT_TRUE(screenIsScaled());
    const QFont font = wizardFont();
    EXPECT_NE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    if (QFile::exists(QString::fromLatin1(kTahomaFile))) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    }
    EXPECT_TRUE(QFontInfo(font).pointSizeF() >= 7.5 && QFontInfo(font).pointSizeF() <= 9.5);
}

TEST(ScaledScreen, TextsFitTheirControlsAndWindowsTheScreen)
{
    Wizard wizard;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.size(), QSize(1366, 768));
    wizard.start();
    for (QWidget* window : wizard.windows()) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const std::string title = window->windowTitle().toStdString();
        // The layout keeps its proportions: sizes in logical pixels as at scale 1.
        EXPECT_EQ(window->width(), 392) << title;
        EXPECT_TRUE(area.contains(window->frameGeometry())) << title;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            const QString text = shownText(child);
            if (text.isEmpty() || text.contains(QLatin1Char('\n')) || !child->isVisible())
                continue;
            const int needed = child->fontMetrics().horizontalAdvance(text);
            EXPECT_LE(needed, child->width()) << title << ": " << text.toStdString();
        }
        window->hide();
    }
}

TEST(ScaledScreen, LargeWindowKeepsItsTitleBarOnTheScreen)
{
    const QRect small(0, 0, 683, 384);
    EXPECT_EQ(centredPlace(small, QSize(392, 213)), QPoint(145, 85));
    EXPECT_EQ(centredPlace(small, QSize(392, 473)), QPoint(145, 0));
    EXPECT_EQ(centredPlace(QRect(10, 30, 300, 300), QSize(392, 473)), QPoint(10, 30));
}

} // namespace
} // namespace wizard::testing

int main(int argc, char** argv)
{
    // A 2732x1536 screen at a scale of 2, offscreen.
    return wizard::testing::runOnScaledScreen(argc, argv, 2732, 1536);
}
