/*
 * Builds a modal dialog where the user assigns a sheet column to each column meaning and chooses
 * the row that holds the headings. The cells come from the owned cell source and are used to label
 * each column with its heading. Changing the heading row refills every drop-down while keeping its
 * selection. accept builds a Given mapping, rejects a column chosen twice and requires the ordinal
 * column plus a text column. chosen_ starts as the shown mapping and is replaced only by a mapping
 * that passes these checks.
 */
#include "app/ColumnsDialog.h"

#include "platform/Dialogs.h"
#include "sheet/ColumnLetters.h"
#include "sheet/ColumnMeaning.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace wizard {
namespace {

// The "none" entry carries the value 0, which accept reads as "no column".
const QString kNone = QStringLiteral("–");
// A heading longer than this is cut in the drop-down.
constexpr int kShownHeadingLength = 30;

} // namespace

ColumnsDialog::ColumnsDialog(QWidget* parent, std::unique_ptr<sheet::CellSource> cells, const sheet::ColumnMapping& shown)
    : QDialog(parent), cells_(std::move(cells)), chosen_(shown)
{
    setWindowTitle(QStringLiteral("Spalten"));
    setModal(true);

    // The sheet's columns as the sheet view shows them, but no more than the
    // heading search looks at, unless the mapping names one further right.
    lastColumn_ = std::max(1, std::min(cells_->lastColumn(), sheet::kHeadingSearchColumns));
    for (int column : shown.columns)
        lastColumn_ = std::max(lastColumn_, column);

    auto* form = new QFormLayout;
    HeadingRow = new QSpinBox(this);
    // 0 is shown as "keine". The upper bound also covers the shown heading row when it lies past
    // the sheet's last row.
    HeadingRow->setRange(0, std::max({1, cells_->lastRow(), shown.headingRow}));
    HeadingRow->setSpecialValueText(QStringLiteral("keine"));
    HeadingRow->setValue(shown.headingRow);
    form->addRow(QStringLiteral("Überschriften in &Zeile:"), HeadingRow);
    for (sheet::ColumnMeaning meaning : sheet::kAllMeanings) {
        auto* box = new QComboBox(this);
        // Each drop-down is stored at its meaning's index, where columnBox finds it.
        boxes_[size_t(meaning)] = box;
        form->addRow(sheet::meaningName(meaning) + QLatin1Char(':'), box);
    }
    // The boxes must be filled before choose, because choose looks up a column among their items.
    fillBoxes();
    for (sheet::ColumnMeaning meaning : sheet::kAllMeanings)
        choose(meaning, shown.column(meaning));

    auto* buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    OkButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Welche Spalte der Tabelle enthält was?"), this));
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &ColumnsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ColumnsDialog::reject);
    // A new heading row relabels all drop-downs with that row's texts.
    connect(HeadingRow, &QSpinBox::valueChanged, this, &ColumnsDialog::fillBoxes);
}

ColumnsDialog::~ColumnsDialog() = default;

void ColumnsDialog::fillBoxes()
{
    const int row = HeadingRow->value();
    for (QComboBox* box : boxes_) {
        // The current column is read before clearing and selected again afterwards; a column no
        // longer listed falls back to "none".
        const int current = box->currentData().toInt();
        box->clear();
        box->addItem(kNone, 0);
        for (int column = 1; column <= lastColumn_; ++column) {
            QString text = sheet::columnLetters(column);
            if (row > 0) {
                QString heading = cells_->cell(row, column).text.simplified();
                // For example, a 40-character heading becomes its first 29 characters plus "…",
                // which is 30 in all.
                if (heading.size() > kShownHeadingLength)
                    heading = heading.left(kShownHeadingLength - 1) + QStringLiteral("…");
                if (!heading.isEmpty())
                    text += QStringLiteral(" – ") + heading;
            }
            box->addItem(text, column);
        }
        box->setCurrentIndex(std::max(0, box->findData(current)));
    }
}

void ColumnsDialog::choose(sheet::ColumnMeaning meaning, int column)
{
    QComboBox* box = columnBox(meaning);
    // A column not in the list, including 0, selects "none".
    box->setCurrentIndex(std::max(0, box->findData(column)));
}

void ColumnsDialog::accept()
{
    sheet::ColumnMapping mapping;
    mapping.origin = sheet::ColumnMapping::Origin::Given;
    for (sheet::ColumnMeaning meaning : sheet::kAllMeanings) {
        const int column = columnBox(meaning)->currentData().toInt();
        if (column == 0)
            continue;
        // Each column is compared only with meanings already set. When two meanings share a
        // column, the message names both and the dialog stays open.
        for (sheet::ColumnMeaning other : sheet::kAllMeanings) {
            if (mapping.column(other) == column) {
                platform::dialogs().showMessage(
                    QStringLiteral("Die Spalte %1 ist für %2 und für %3 gewählt. Bitte jeder Spalte "
                                   "höchstens eine Bedeutung geben.")
                        .arg(sheet::columnLetters(column), sheet::meaningName(other), sheet::meaningName(meaning)));
                return;
            }
        }
        mapping.set(meaning, column);
    }
    // The ordinal column is required, together with at least one of the short or long text
    // columns.
    const bool hasText = mapping.column(sheet::ColumnMeaning::ShortText) != 0 || mapping.column(sheet::ColumnMeaning::LongText) != 0;
    if (mapping.column(sheet::ColumnMeaning::Ordinal) == 0 || !hasText) {
        platform::dialogs().showMessage(
            QStringLiteral("Bitte die Spalte der Ordnungszahl (OZ) und eine Spalte für den Text (Kurztext oder Langtext) wählen."));
        return;
    }
    // The mapping stores the heading row and that row's heading texts; with row 0 the texts come
    // from headingTextsOf for row 0.
    mapping.headingRow = HeadingRow->value();
    mapping.headingTexts = sheet::headingTextsOf(*cells_, mapping.headingRow);
    chosen_ = mapping;
    QDialog::accept();
}

} // namespace wizard
