// The wizard writes GAEB DA XML when step 4's save dialog reports its
// third file type: the name receives ".x83", the run writes the document
// whole, and what it found is tied to the sheet rows.

#include "../x83/CanonicalXml.h"
#include "WizardFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wizard::testing {
namespace {

using X83Wizard = WizardFixture;

const QString kXmlType = QStringLiteral("GAEB DA XML (*.x83)");

TEST_F(X83Wizard, ThirdTypeOfTheSaveDialogWritesTheXmlDocument)
{
    walkToStep4(tenderWorkbook());
    dialogs.filterAnswers.push_back(kXmlType);
    chooseOutput(path(QStringLiteral("angebot")));
    EXPECT_EQ(form4().Edit1->text(), path(QStringLiteral("angebot.x83")));
    toStep5();
    ASSERT_EQ(visibleStep(), &form5());

    click(form5().Button1);

    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const QByteArray expected = readFile(QStringLiteral(VARNELO_FIXTURES_DIR "/x83/wizard_run.x83"));
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray written = readFile(path(QStringLiteral("angebot.x83")));
    EXPECT_EQ(x83test::canonicalXml(written), x83test::canonicalXml(expected)) << written.toStdString();
    // No GAEB 90 records anywhere beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("angebot*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("angebot.x83")});

    QStringList found;
    for (const tender::Finding& finding : form5().run().findings())
        found << QStringLiteral("%1: %2").arg(finding.sheetRow).arg(finding.text);
    EXPECT_EQ(found, (QStringList{QStringLiteral("8: Die Gruppe „01.02“ hat keine Überschrift; ihr Titel bleibt leer."),
                                  QStringLiteral("10: Die Einheit „Stück“ ist länger als 4 Zeichen; geschrieben sind die ersten 4."),
                                  QStringLiteral("12: Die Gruppe „02.01“ hat keine Überschrift; ihr Titel bleibt leer.")}));
}

} // namespace
} // namespace wizard::testing
