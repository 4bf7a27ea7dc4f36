/*
 * Builds a fixed-size window with a summary label, a hint label, a three-column table and a close
 * button. setFindings keeps a copy of the findings, and chooseFinding indexes that copy by table
 * row, so table rows and finding order must stay in step. A double-click and Enter both go through
 * chooseFinding, which emits sheetRowChosen only for a finding with a sheet row. placeBesideWindow
 * is a pure choice among eight corner candidates, and placeBeside feeds it the screen's available
 * area and the frame sizes.
 */
#include "app/FindingsWindow.h"

#include "app/WizardFont.h"
#include "platform/ClassicControls.h"
#include "platform/CountText.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>

namespace wizard {

namespace {

constexpr int kClientWidth = 600;
constexpr int kClientHeight = 320;
constexpr int kListRowHeight = 17;
// Space kept between the window and the one it is placed beside.
constexpr int kGap = 8;
const QColor kErrorColour(0x80, 0, 0);

} // namespace

FindingsWindow::FindingsWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Varnelo - Hinweise zur Angebotsaufforderung"));
    setFont(wizardFont());
    // The children use fixed positions inside this 600 by 320 client area. For example, the close
    // button ends at 517 + 75 = 592, which leaves the same 8-pixel margin as on the left.
    setFixedSize(kClientWidth, kClientHeight);
    // The button-face background of the step windows.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // Label1 stays empty until setFindings writes the summary into it.
    Label1 = platform::makeLabel(this, QRect(8, 8, 584, 13), QString());
    Label2 = platform::makeLabel(
        this, QRect(8, 24, 584, 13),
        QStringLiteral("Ein Doppelklick oder die Eingabetaste auf einen Hinweis mit Zeilennummer zeigt diese Zeile in der Tabelle."));
    buildList();
    Button1 = platform::makeButton(this, QRect(517, 287, 75, 25), QStringLiteral("&Schließen"));
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window just as the close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void FindingsWindow::buildList()
{
    ListView1 = new QTableWidget(0, 3, this);
    ListView1->setGeometry(8, 44, 584, 233);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Satz"), QStringLiteral("Hinweis")});
    QHeaderView* header = ListView1->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // The row and record columns get fixed widths of 50 and 120, and the note column stretches
    // into the rest. With the horizontal scroll bar off, long notes are cut off with an ellipsis,
    // and the tooltip set in setFindings carries the full text.
    ListView1->setColumnWidth(ColumnRow, 50);
    ListView1->setColumnWidth(ColumnRecord, 120);
    ListView1->verticalHeader()->hide();
    // The vertical header is hidden, but its default section size still sets every row's height to
    // 17.
    ListView1->verticalHeader()->setDefaultSectionSize(kListRowHeight);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setTextElideMode(Qt::ElideRight);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ListView1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseFinding(row); });
    // Enter on a finding goes to its row as a double-click does.
    ListView1->installEventFilter(this);
}

bool FindingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the table are consumed here. All other keys reach the table's
    // normal handling.
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // currentRow is -1 when no row is current, and chooseFinding ignores that.
            chooseFinding(ListView1->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString FindingsWindow::rowText(const tender::Finding& finding)
{
    // A sheet row of 0 or below means the finding names no row, so the cell stays empty.
    return finding.sheetRow > 0 ? QString::number(finding.sheetRow) : QString();
}

QString FindingsWindow::recordText(const tender::Finding& finding)
{
    // With fileLine 12 and recordType "R" the result is "R (Dateizeile 12)". With only the line it
    // is "Dateizeile 12", with only the type it is "R", and with neither it is empty.
    const QString line = finding.fileLine > 0 ? QStringLiteral("Dateizeile %1").arg(finding.fileLine) : QString();
    if (finding.recordType.isEmpty())
        return line;
    if (line.isEmpty())
        return finding.recordType;
    return QStringLiteral("%1 (%2)").arg(finding.recordType, line);
}

QString FindingsWindow::noteText(const tender::Finding& finding)
{
    // Any severity other than Error is labelled Warnung.
    const QString kind = finding.severity == tender::Severity::Error ? QStringLiteral("Fehler") : QStringLiteral("Warnung");
    return QStringLiteral("%1: %2").arg(kind, finding.text);
}

QString FindingsWindow::summaryText(const tender::Findings& findings)
{
    const auto errors = int(
        std::count_if(findings.begin(), findings.end(), [](const tender::Finding& f) { return f.severity == tender::Severity::Error; }));
    // Every finding that is not an error counts as a warning. For example, 5 findings with 2
    // errors pass 2 and 3 to countOf, each with its singular and plural word.
    const int warnings = int(findings.size()) - errors;
    return QStringLiteral("Beim Erstellen der Angebotsaufforderung ist Folgendes aufgefallen: %1, %2.")
        .arg(platform::countOf(errors, QStringLiteral("Fehler"), QStringLiteral("Fehler")),
             platform::countOf(warnings, QStringLiteral("Warnung"), QStringLiteral("Warnungen")));
}

void FindingsWindow::setFindings(const tender::Findings& findings)
{
    findings_ = findings;
    Label1->setText(summaryText(findings_));
    // Dropping to zero rows first discards all previous items before the new row count is set.
    ListView1->setRowCount(0);
    ListView1->setRowCount(int(findings_.size()));
    for (int row = 0; row < int(findings_.size()); ++row) {
        const tender::Finding& finding = findings_[std::size_t(row)];
        const QString texts[] = {rowText(finding), recordText(finding), noteText(finding)};
        // The loop relies on the Column values 0 to 2 matching the positions in texts.
        for (int column = ColumnRow; column <= ColumnText; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (finding.severity == tender::Severity::Error)
                item->setForeground(kErrorColour);
            if (column == ColumnRow)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == ColumnText)
                item->setToolTip(finding.text);
            ListView1->setItem(row, column, item);
        }
    }
    // The first finding is selected when there is one, and an empty list leaves nothing selected.
    if (!findings_.empty())
        ListView1->selectRow(0);
}

void FindingsWindow::chooseFinding(int listRow)
{
    // Guards against -1 and stale rows, so findings_ is never indexed out of range.
    if (listRow < 0 || listRow >= int(findings_.size()))
        return;
    const int sheetRow = findings_[std::size_t(listRow)].sheetRow;
    if (sheetRow > 0)
        emit sheetRowChosen(sheetRow);
}

QPoint placeBesideWindow(const QRect& area, const QRect& owner, const QRect& keep, const QSize& outer)
{
    // Clamps the corner so that the right and bottom edges of the window stay inside the area. For
    // example, if the area's right edge is 1919 and the outer width is 616, the largest x is 1304,
    // so a corner at x 1500 moves to 1304. When the window is wider than the area, max pins x to
    // area.left.
    const auto inArea = [&](QPoint corner) {
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
        return corner;
    };
    // The above and below candidates share the owner's horizontal centre, and the left and right
    // candidates share its vertical centre.
    const int centredLeft = owner.center().x() - outer.width() / 2;
    const int centredTop = owner.center().y() - outer.height() / 2;
    // The order matters: ties go to the earlier candidate, so below is preferred, then above,
    // right, left, and then the area's four corners.
    const QPoint candidates[] = {
        inArea({centredLeft, owner.bottom() + 1 + kGap}),
        inArea({centredLeft, owner.top() - kGap - outer.height()}),
        inArea({owner.right() + 1 + kGap, centredTop}),
        inArea({owner.left() - kGap - outer.width(), centredTop}),
        inArea(area.topLeft()),
        inArea({area.right() + 1 - outer.width(), area.top()}),
        inArea({area.left(), area.bottom() + 1 - outer.height()}),
        inArea({area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height()}),
    };
    // The overlap area is multiplied in qint64, so large rectangles cannot overflow int.
    const auto hiddenOf = [&](const QPoint& corner, const QRect& part) -> qint64 {
        const QRect hidden = QRect(corner, outer).intersected(part);
        return hidden.isEmpty() ? 0 : qint64(hidden.width()) * hidden.height();
    };
    QPoint best = candidates[0];
    // Starting with bestCoversKeep true and leastHidden at -1 makes the first candidate win at
    // first. After that, a candidate that clears keep beats one that covers it, and among equals
    // the strictly smaller overlap with owner wins.
    bool bestCoversKeep = true;
    qint64 leastHidden = -1;
    for (const QPoint& corner : candidates) {
        // An empty keep never counts as covered, so only the overlap with owner decides.
        const bool coversKeep = !keep.isEmpty() && hiddenOf(corner, keep) > 0;
        const qint64 hidden = hiddenOf(corner, owner);
        if (leastHidden < 0 || (bestCoversKeep && !coversKeep) || (coversKeep == bestCoversKeep && hidden < leastHidden)) {
            best = corner;
            bestCoversKeep = coversKeep;
            leastHidden = hidden;
        }
    }
    return best;
}

void FindingsWindow::placeBeside(const QWidget& owner, const QRect& keepVisible)
{
    // Falls back to the primary screen. With no screen at all, the window is left where it is.
    QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before its first show the window knows no frame of its own; the
    // owner's, a window of the same kind, stands in for it.
    const QSize ownFrame = frameGeometry().size() - size();
    // If this window still reports no frame, expandedTo takes the owner's frame for each
    // dimension. For example, own 0x0 and owner 2x30 give an outer size of 602x350.
    const QSize ownerFrame = owner.frameGeometry().size() - owner.size();
    const QSize outer = size() + ownFrame.expandedTo(ownerFrame);
    // For a top-level widget, move positions the frame's top-left corner, which matches the outer
    // corner computed here.
    move(placeBesideWindow(screen->availableGeometry(), owner.frameGeometry(), keepVisible, outer));
}

} // namespace wizard
