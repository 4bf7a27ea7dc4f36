#pragma once
// "Spalten": which sheet column holds which meaning (OZ, Kurztext, ...,
// "–" for none) and which row holds the headings, for a sheet that is not
// in the program's own layout. OK takes the choice only when it names an
// ordinal-number column and a text column and no column twice; otherwise
// it says what is missing and the dialog stays.

#include "sheet/CellSource.h"
#include "sheet/ColumnMapping.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace wizard {

class ColumnsDialog : public QDialog {
    Q_OBJECT

public:
    // Starts with `shown`'s columns and heading row; `cells` is the sheet's.
    ColumnsDialog(QWidget* parent, std::unique_ptr<sheet::CellSource> cells, const sheet::ColumnMapping& shown);
    ~ColumnsDialog() override;

    // The choice as the dialog holds it (valid once the dialog is accepted).
    const sheet::ColumnMapping& chosen() const { return chosen_; }

    QComboBox* columnBox(sheet::ColumnMeaning meaning) const { return boxes_[size_t(meaning)]; }
    // Chooses `column` (from 1; 0 for none) for `meaning`, as the user would.
    void choose(sheet::ColumnMeaning meaning, int column);

    QSpinBox* HeadingRow = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

public slots:
    void accept() override;

private:
    // The entries of the drop-downs: "–", then each column's letters with
    // its heading in the chosen row.
    void fillBoxes();

    std::unique_ptr<sheet::CellSource> cells_;
    std::array<QComboBox*, sheet::kAllMeanings.size()> boxes_{};
    int lastColumn_ = 1;
    sheet::ColumnMapping chosen_;
};

} // namespace wizard
