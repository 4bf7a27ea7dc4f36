#include "conversion/SheetExport.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"
#include "platform/TextChars.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <unistd.h>
#include <vector>

namespace conversion {
namespace {

const QLatin1String kHeading("POSITION-NR.");

// The file's lines as views into `data`; a line ends at CR, LF or CR LF.
// `visit` returns false to stop.
template <typename Visit> void forEachLine(const QByteArray& data, Visit visit)
{
    qsizetype start = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        if (!visit(QByteArrayView(data.constData() + start, i - start)))
            return;
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        visit(QByteArrayView(data.constData() + start, n - start));
}

// A line break inside a cell would split its row in the file, and a
// Ctrl-Z would end the file there: every control character but the tab
// becomes a blank, in every cell from row 1 to the last used row. Letters
// stored decomposed are composed here too, once for the whole run, as the
// exported file's code page has no combining marks.
void prepareCellsForExport(excel::Worksheet& sheet)
{
    const int lastRow = sheet.UsedRangeRow() + sheet.UsedRangeRowCount() - 1;
    const int lastColumn = sheet.UsedRangeLastColumn();
    struct Change {
        int row;
        int column;
        QString text;
    };
    std::vector<Change> changes;
    sheet.VisitUsedCells(1, lastRow, lastColumn, [&](int row, int column) {
        const QString text = sheet.CellText(row, column);
        QString prepared = platform::blankControls(platform::composed(text));
        if (prepared != text)
            changes.push_back({row, column, std::move(prepared)});
        return true;
    });
    for (const Change& change : changes)
        sheet.SetCellText(change.row, change.column, change.text);
}

bool holdsHeading(QByteArrayView line)
{
    return line.toByteArray().toUpper().contains(QByteArrayView(kHeading.data(), kHeading.size()));
}

} // namespace

QString MacheDirName(const QString& DirOrPath)
{
    QString dir = DirOrPath;
    while (!dir.isEmpty() && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return dir;
}

QString GetTempFolder()
{
    const QString folder = platform::systemTempFolder();
    if (folder.isEmpty())
        return QStringLiteral("./");
    return MacheDirName(folder);
}

QString makeTempCsvPath()
{
    const QString temp = platform::systemTempFolder();
    if (temp.isEmpty())
        throw platform::EInOutError(QStringLiteral("Es gibt keinen temporären Ordner, in dem Dateien angelegt werden können "
                                                   "(weder TMPDIR noch /tmp)."));
    QString error;
    const QString folder = platform::userPrivateFolder(temp, QStringLiteral("varnelo-"), &error);
    if (folder.isEmpty())
        throw platform::EInOutError(QStringLiteral("Kein temporärer Ordner in %1: %2").arg(temp, error));
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/tabelle-XXXXXX.csv"));
    // mkstemps picks a name no other file has and creates it, only for
    // the user: two runs at the same moment never share their file.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        throw platform::EInOutError(
            QStringLiteral("Im Ordner %1 kann keine Datei angelegt werden: %2").arg(folder, platform::systemReason(errno)));
    ::close(fd);
    return QFile::decodeName(pattern);
}

void RunCsvFile::create()
{
    remove();
    path_ = makeTempCsvPath();
    guard_ = platform::CleanupGuard::file(path_);
}

void RunCsvFile::remove() noexcept
{
    if (!path_.isEmpty())
        ::unlink(QFile::encodeName(path_).constData());
    path_.clear();
    guard_.release();
}

ExportResult ExportSheet(const QString& temp_csv_path, excel::Session& session, d83::RunState& state, RunFrontEnd& frontEnd)
{
    // An empty file is the run's own, made for it by makeTempCsvPath;
    // anything else there is replaced.
    if (QFile::exists(temp_csv_path) && QFileInfo(temp_csv_path).size() > 0) {
        QFile old(temp_csv_path);
        if (!old.remove()) {
            const platform::EInOutError e(old.errorString());
            frontEnd.showMessage(platform::report(QStringLiteral("Kann %1 nicht löschen.").arg(temp_csv_path), e));
        }
    }
    frontEnd.serviceEvents();

    ExportResult result;
    try {
        if (!session.excel_app)
            throw platform::ESpreadsheetError(QStringLiteral("Keine Verbindung zur Tabellenkalkulation."));
        excel::Application& app = *session.excel_app;
        app.SetDisplayAlerts(false);
        const auto sheet = app.ActiveSheet();
        prepareCellsForExport(*sheet);
        sheet->Copy();
        app.ActiveWorkbook()->SaveAs(temp_csv_path, excel::xlCSV, false, true);
        frontEnd.serviceEvents();
        app.ActiveWorkbook()->Close(false);
        frontEnd.serviceEvents();
        app.SetDisplayAlerts(true);
        frontEnd.serviceEvents();
        session.excel_app.reset();
        frontEnd.serviceEvents();
        if (QFile::exists(temp_csv_path))
            DelHeadlines(temp_csv_path, state, frontEnd);
        result.ok = true;
    } catch (const std::bad_alloc&) {
        // Said in words with the workbook's name rather than as the
        // library's "std::bad_alloc".
        result.failure = QStringLiteral("Die Arbeitsmappe \"%1\" ist zu groß: Für ihre Zellen reicht der Arbeitsspeicher nicht aus.")
                             .arg(QFileInfo(session.workbook_path).fileName());
    } catch (const std::exception& e) {
        result.failure = platform::describe(e);
    }
    session.excel_app.reset();
    return result;
}

void DelHeadlines(const QString& fname, d83::RunState& state, RunFrontEnd& frontEnd)
{
    QByteArray data;
    {
        QFile file(fname);
        if (!file.open(QIODevice::ReadOnly)) {
            frontEnd.showMessage(platform::report(QStringLiteral("DelHeadlines, Problem beim Laden von %1").arg(fname),
                                                  platform::EInOutError(file.errorString())));
        } else {
            data = file.readAll();
            if (file.error() != QFileDevice::NoError)
                frontEnd.showMessage(platform::report(QStringLiteral("DelHeadlines, Problem beim Laden von %1").arg(fname),
                                                      platform::EInOutError(file.errorString())));
        }
    }

    qsizetype lineCount = 0;
    qsizetype heading = -1;
    forEachLine(data, [&](QByteArrayView line) {
        if (holdsHeading(line)) {
            heading = lineCount;
            return false;
        }
        ++lineCount;
        return true;
    });
    if (heading < 0)
        return;
    state.headline_rows = static_cast<int>(heading + 1);

    // The rest replaces the file in one step, so a failed write cannot
    // leave it half written. It goes out line by line, each ended by
    // CR LF, straight from the text read: the file is held only once.
    try {
        const platform::PathKind kind = platform::pathKind(fname);
        if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other)
            throw platform::EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(fname, platform::outputRefusal(fname)));
        platform::SafeFile file;
        file.begin(fname);
        qsizetype index = 0;
        forEachLine(data, [&](QByteArrayView line) {
            if (index++ > heading) {
                file.append(line);
                file.append(QByteArrayView("\r\n", 2));
            }
            return true;
        });
        data = QByteArray();
        file.commit();
    } catch (const std::exception& e) {
        frontEnd.showMessage(platform::report(QStringLiteral("DelHeadlines kann %1 nicht speichern").arg(fname), e));
    }
}

} // namespace conversion
