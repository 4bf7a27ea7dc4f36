// The findings window on a 2560x1440 screen at a scale of 2 (a work area
// of 1280x720 logical pixels): it opens inside the area and beside, not
// over, step 5's buttons, wherever step 5 stands. The scale must be set
// before the application exists, so this program has its own main.

#include "app/Assist5.h"
#include "app/FindingsWindow.h"
#include "app/WizardFont.h"
#include "conversion/TenderSession.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "ScaledScreen.h"

namespace wizard::testing {
namespace {

tender::Findings someFindings()
{
    tender::Finding finding;
    finding.severity = tender::Severity::Warning;
    finding.sheetRow = 10;
    finding.text = QStringLiteral("Die Einheit „Stück“ ist länger als 4 Zeichen; geschrieben sind die ersten 4.");
    return {finding};
}

QRect globalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

TEST(FindingsOnAScaledScreen, InsideTheAreaAndBesideTheButtons)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1280, 720));
    // Where step 4 stood (centred), lower, centred on the screen, in the corners.
    const QPoint places[] = {{444, 123}, {444, 400}, {444, 258}, {888, 517}, {0, 0}, {0, 517}, {888, 0}};
    for (const QPoint& place : places) {
        SCOPED_TRACE(std::to_string(place.x()) + "," + std::to_string(place.y()));
        conversion::OwnedTenderSession session;
        TForm5 step5(session.tender);
        step5.setFont(wizardFont());
        step5.move(place);
        step5.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&step5));
        conversion::RunFrontEnd& frontEnd = step5;
        frontEnd.walkStarted();
        frontEnd.walkFinished();
        frontEnd.showFindings(someFindings());
        FindingsWindow& findings = *step5.findingsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&findings));
        const QRect placed = findings.frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_TRUE(area.contains(globalRect(*findings.Button1)));
        EXPECT_FALSE(placed.intersects(globalRect(*step5.Button1)));
        EXPECT_FALSE(placed.intersects(globalRect(*step5.Button2)));
        findings.hide();
    }
}

} // namespace
} // namespace wizard::testing

int main(int argc, char** argv)
{
    // A 2560x1440 screen at a scale of 2, offscreen.
    return wizard::testing::runOnScaledScreen(argc, argv, 2560, 1440);
}
