#pragma once
// What a run found, shown after "fertig": a read-only list of the
// findings with the sheet row, the record and the text, errors in maroon
// and marked "Fehler", warnings in the window's text colour and marked
// "Warnung". A double-click on a finding that names a sheet row, or Enter
// on it, asks for that row to be shown in the sheet view. Closing the window only hides it.

#include "tender/Finding.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace wizard {

// Where the top-left corner of a window whose frame measures `outer` stands
// within `area` beside the window framed by `owner`: below, above, right or
// left of it, each moved into the area, or in a corner of the area; the
// first that keeps `keep` uncovered and hides least of `owner` wins. A
// window larger than the area keeps its top-left corner in it.
QPoint placeBesideWindow(const QRect& area, const QRect& owner, const QRect& keep, const QSize& outer);

class FindingsWindow : public QWidget {
    Q_OBJECT

public:
    enum Column { ColumnRow, ColumnRecord, ColumnText };

    explicit FindingsWindow(QWidget* owner = nullptr);

    // Replaces the list with `findings`, in their order.
    void setFindings(const tender::Findings& findings);
    const tender::Findings& findings() const { return findings_; }

    // Places the window within the available area of `owner`'s screen,
    // below `owner`, or above, right or left of it where that hides less of
    // it, and never over `keepVisible` (a part of `owner` in screen
    // coordinates, such as its buttons) where the area leaves room.
    void placeBeside(const QWidget& owner, const QRect& keepVisible = QRect());

    // The texts of one finding's cells.
    static QString rowText(const tender::Finding& finding);
    static QString recordText(const tender::Finding& finding);
    static QString noteText(const tender::Finding& finding);
    // The line above the list: how many errors and warnings there are.
    static QString summaryText(const tender::Findings& findings);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* ListView1 = nullptr;
    QPushButton* Button1 = nullptr;

signals:
    // A finding about `sheetRow` (from 1) was chosen (double-click or Enter).
    void sheetRowChosen(int sheetRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void chooseFinding(int listRow);

    tender::Findings findings_;
};

} // namespace wizard
