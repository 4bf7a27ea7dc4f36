#pragma once
// What a run found, shown after "fertig": a read-only list of the
// findings with the sheet row, the record and the text, errors in maroon
// and marked "Fehler", warnings in the window's text colour and marked
// "Warnung". A double-click on a finding that names a sheet row asks for
// that row to be shown in the sheet view. Closing the window only hides it.

#include "tender/Finding.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace wizard {

class FindingsWindow : public QWidget {
    Q_OBJECT

public:
    enum Column { ColumnRow, ColumnRecord, ColumnText };

    explicit FindingsWindow(QWidget* owner = nullptr);

    // Replaces the list with `findings`, in their order.
    void setFindings(const tender::Findings& findings);
    const tender::Findings& findings() const { return findings_; }

    // Places the window on the screen below `owner`, or above, right or
    // left of it where that hides less of `owner`.
    void placeBeside(const QWidget& owner);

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
    // A finding about `sheetRow` (from 1) was double-clicked.
    void sheetRowChosen(int sheetRow);

private:
    void buildList();
    void chooseFinding(int listRow);

    tender::Findings findings_;
};

} // namespace wizard
