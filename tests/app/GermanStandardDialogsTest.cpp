// The toolkit's standard buttons and dialogs speak German once the
// program's start has loaded the distribution's translations.

#include "app/ToolkitTranslations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace wizard::testing {
namespace {

// The checks go through the toolkit's own widgets, so they read the translators installed for the
// whole process; this one is removed at the end so later tests in the same process see English
// texts again.
TEST(GermanStandardDialogs, YesNoAndTheFileDialogsAreGerman)
{
    const QString file = QDir(toolkitTranslationsFolder()).filePath(QStringLiteral("qtbase_de.qm"));
    // Without the German catalogue in that folder every check below would fail on English texts,
    // so the test is skipped instead.
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "the toolkit's German translations are not installed: " << file.toStdString();

    std::unique_ptr<QTranslator> translator(installGermanToolkitTexts());
    ASSERT_NE(translator, nullptr);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Varnelo"), QStringLiteral("Frage"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    // The question that can be cancelled offers "Abbrechen" as its third answer.
    QMessageBox cancellable(QMessageBox::Question, QStringLiteral("Varnelo"), QStringLiteral("Frage"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(cancellable.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QFileDialog save(nullptr, QStringLiteral("Speichern unter"));
    // Forcing the toolkit's widget dialog makes labelText report the toolkit's translated button
    // labels rather than depend on a platform dialog.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(save.labelText(QFileDialog::Accept), QStringLiteral("S&peichern"));
    EXPECT_EQ(save.labelText(QFileDialog::Reject), QStringLiteral("Abbrechen"));
    // The overwrite question only appears when saving over a file, so the catalogue is asked for
    // it directly under the "QFileDialog" context.
    const QString replace = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    EXPECT_TRUE(replace.contains(QStringLiteral("existiert"))) << replace.toStdString();

    // A new box showing "&Yes" after the removal shows that the German texts came from this
    // translator.
    QCoreApplication::removeTranslator(translator.get());
    EXPECT_EQ(QMessageBox(QMessageBox::Question, {}, {}, QMessageBox::Yes).button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

} // namespace
} // namespace wizard::testing
