// The window "Angebote vergleichen" on an 800 x 600 screen, offscreen: it
// fits at first, and still with ten offers and a long name in the status
// line, since the tables scroll. A program of its own, because the screen
// is set before the application exists.
#include "../compare/SampleRequest.h"

#include "offers/OffersWindow.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace comparetest;

namespace {

// Screen size in logical pixels: main writes it into the offscreen platform's config, and the test
// checks it.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

class SvgaScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        request = sampleRequest();
        ASSERT_FALSE(request.isEmpty());
        // Nothing is launched. Unlike the other fixture, today's date is left alone, and the
        // window is shown only inside the test.
        window.setOpener([](const QUrl&) { return true; });
    }

    bool clickAndWaitForFiles(const QString& text)
    {
        QSignalSpy read(&window, &offers::OffersWindow::filesRead);
        QPushButton* b = button(window, text);
        if (!b || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return read.count() > 0 || read.wait(30000);
    }

    // The whole window, frame included, lies on the screen, and the least
    // it needs leaves room for the desktop's panel.
    void expectFits()
    {
        // availableGeometry is the part of the screen that windows may use.
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_LE(window.minimumSizeHint().width(), kScreenWidth);
        // Keeps the minimum height at least 40 pixels below the screen's 600, leaving room for a
        // panel.
        EXPECT_LE(window.minimumSizeHint().height(), kScreenHeight - 40);
        EXPECT_LE(window.minimumWidth(), kScreenWidth);
        // frameGeometry includes the window frame. On failure, its width and height are printed.
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    }

    QTemporaryDir dir;
    QString request;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped{dialogs};
    offers::OffersWindow window;
};

TEST_F(SvgaScreen, TheWindowFitsWithTenOffers)
{
    // Confirms that the screen written in main is the one the window got.
    ASSERT_EQ(window.screen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectFits();

    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    QStringList ten;
    const char* const names[] = {"albers", "berger", "cramer", "dorn"};
    // Ten copies cycle through the four fixtures with n % 4. Adding n keeps every long file name
    // distinct, even where the contents repeat.
    for (int n = 0; n < 10; ++n) {
        const QString copy =
            dir.filePath(QStringLiteral("angebot-%1-mit-einem-recht-langen-dateinamen-%2.x84").arg(QLatin1String(names[n % 4])).arg(n));
        ASSERT_TRUE(QFile::copy(offerFixture(names[n % 4], "x84"), copy));
        ten << copy;
    }
    dialogs.fileListAnswers.push_back(ten);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    ASSERT_EQ(window.offerCount(), 10);
    ASSERT_EQ(window.offerTable()->rowCount(), 10);

    // A folder name of 120 'x' makes the saved path long enough to strain the status line.
    const QString target = dir.filePath(QStringLiteral("%1/Preisspiegel.xlsx").arg(QString(120, QLatin1Char('x'))));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    dialogs.fileAnswers.push_back(target);
    QTest::mouseClick(button(window, QStringLiteral("Preisspiegel &speichern…")), Qt::LeftButton);
    ASSERT_EQ(window.savedFile(), target);
    // Lets pending layout and status-line updates run before the fit is checked again.
    QApplication::processEvents();
    expectFits();
}

} // namespace

// The offscreen platform reads its screen from a JSON file named in QT_QPA_PLATFORM. Both must be
// in place before QApplication is constructed.
int main(int argc, char** argv)
{
    // `dir` lives until main returns, so the config file stays while the application runs.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral(R"({"screens": [{"name": "svga", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kScreenWidth)
                   .arg(kScreenHeight)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + config));
    // QApplication removes the Qt options it recognises from argv and argc, and Google Test then
    // parses what remains.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
