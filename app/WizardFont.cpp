#include "app/WizardFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace wizard {
namespace {

QString registerFont(const char* file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.isEmpty() ? QString() : families.front();
}

QString registeredFamily()
{
    static const QString family = registerFont(kMsSansSerifFile);
    return family;
}

QString registeredBoldFamily()
{
    static const QString family = registerFont(kTahomaBoldFile);
    return family;
}

QString registeredScalableFamily()
{
    static const QString family = registerFont(kTahomaFile);
    return family;
}

QFont scalableFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString family = registeredScalableFamily();
    if (!family.isEmpty()) {
        // At 8 point Tahoma's average width equals MS Sans Serif's, but
        // some labels fit their texts to the pixel and Tahoma runs up to
        // 5 % wider there; 7.5 point keeps every text inside its control.
        font.setFamily(family);
        font.setPointSizeF(7.5);
    } else {
        // DejaVu Sans Condensed's average width at 9 point equals
        // MS Sans Serif's at 8; a little smaller for the tight labels.
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setStretch(QFont::Condensed);
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(8.5);
    }
    font.setBold(false);
    return font;
}

} // namespace

bool screenIsScaled()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : qApp->devicePixelRatio();
    return !qFuzzyCompare(ratio, qreal(1));
}

QFont wizardFont()
{
    if (screenIsScaled())
        return scalableFont();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString family = registeredFamily();
    if (!family.isEmpty()) {
        // The face is drawn in bitmap sizes only; 8 point is the 13-pixel
        // cell whose characters are 11 pixels high.
        font.setFamily(family);
        font.setPixelSize(13);
    } else {
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(11);
    }
    font.setBold(false);
    return font;
}

QFont boldFont()
{
    const QString family = registeredBoldFamily();
    if (family.isEmpty() || (registeredFamily().isEmpty() && !screenIsScaled())) {
        QFont font = wizardFont();
        font.setBold(true);
        return font;
    }
    QFont font(family);
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

} // namespace wizard
