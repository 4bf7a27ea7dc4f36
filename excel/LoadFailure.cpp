/*
 * Builds the German message the user sees for a load failure, given the path of the file that was
 * being loaded. Every reason names the file by its bare file name, except NotFound, which shows
 * the whole path in native separators. detail_ is inserted wherever the reason carries one. For
 * the two active-sheet reasons, detail_ holds the sheet name and comes first in the sentence.
 */
#include "excel/LoadFailure.h"

#include <QDir>
#include <QFileInfo>

namespace excel {

QString LoadFailure::message(const QString& path) const
{
    // Only the last path component: a path ending in Angebote/LV.xlsx gives LV.xlsx.
    const QString name = QFileInfo(path).fileName();
    switch (reason_) {
    case Reason::NotFound:
        // NotFound alone shows the full path, converted with toNativeSeparators (backslashes on
        // Windows).
        return QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(QDir::toNativeSeparators(path));
    case Reason::Unreadable:
        return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(name, detail_);
    case Reason::NotWorkbook:
        // A known detail names what the file really is and finishes the sentence after "sondern",
        // so it has to supply its own closing punctuation.
        if (!detail_.isEmpty())
            return QStringLiteral("Die Datei \"%1\" ist keine Arbeitsmappe, sondern %2").arg(name, detail_);
        // Without a detail, the expected format follows the suffix: "ods" in any case gets the
        // OpenDocument wording, and every other suffix gets the .xlsx/.xlsm wording.
        if (QFileInfo(path).suffix().compare(QLatin1String("ods"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Die Datei \"%1\" ist keine OpenDocument-Tabelle im Format .ods.").arg(name);
        return QStringLiteral("Die Datei \"%1\" ist keine Excel-Arbeitsmappe im Format .xlsx oder .xlsm.").arg(name);
    case Reason::Encrypted:
        return QStringLiteral("Die Datei \"%1\" ist verschlüsselt (mit einem Kennwort geschützt) und kann nicht "
                              "gelesen werden. Bitte heben Sie den Kennwortschutz in Excel oder LibreOffice auf.")
            .arg(name);
    case Reason::Damaged:
        return QStringLiteral("Die Arbeitsmappe \"%1\" ist beschädigt: %2").arg(name, detail_);
    case Reason::TooLarge:
        return QStringLiteral("Die Arbeitsmappe \"%1\" ist zu groß, um sie zu öffnen: %2").arg(name, detail_);
    case Reason::Unsupported:
        return QStringLiteral("Die Arbeitsmappe \"%1\" kann nicht gelesen werden: %2").arg(name, detail_);
    case Reason::ActiveChart:
        // arg(detail_, name) fills %1 with the sheet name and %2 with the file name.
        return QStringLiteral("Das aktive Blatt \"%1\" der Arbeitsmappe \"%2\" ist ein Diagramm und enthält keine "
                              "Zellen. Bitte wählen Sie in Excel das Tabellenblatt mit dem Leistungsverzeichnis aus, "
                              "speichern Sie die Arbeitsmappe und öffnen Sie sie dann erneut.")
            .arg(detail_, name);
    case Reason::ActiveNotTable:
        return QStringLiteral("Das aktive Blatt \"%1\" der Arbeitsmappe \"%2\" ist kein Tabellenblatt, sondern ein "
                              "Dialog- oder Makroblatt. Bitte wählen Sie in Excel das Tabellenblatt mit dem "
                              "Leistungsverzeichnis aus, speichern Sie die Arbeitsmappe und öffnen Sie sie dann erneut.")
            .arg(detail_, name);
    }
    // Reached only when reason_ holds a value that none of the cases above lists; the message is
    // then empty.
    return {};
}

} // namespace excel
