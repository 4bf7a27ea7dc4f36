// Sorting the data rows by one column, with one level of undo, and sorting
// by a click on a title cell.
#include "grid/FullGrid.h"

#include "grid/GridConvert.h"

#include <QApplication>
#include <QCursor>

namespace {

// Folds the letters a to z to upper case; every other character stays.
QString foldAsciiLetters(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

// Uses only operator<, so it serves doubles and QDateTime alike, and returns -1, 0 or 1.
template <class T> int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Restores the cursor and the sorting flag however a sort ends.
class SortingFlag {
public:
    // The flag is set false at the end, not back to whatever it held before.
    explicit SortingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~SortingFlag() { flag_ = false; }
    SortingFlag(const SortingFlag&) = delete;
    SortingFlag& operator=(const SortingFlag&) = delete;

private:
    bool& flag_;
};

class BusyCursor {
public:
    // The override lasts for the object's scope; in MouseUp that scope is the sort itself.
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void TFullGrid::SortByColumn(int ACol, TSortOptions SortOptions)
{
    // There is no sort while a cell is being edited, or with fewer than two data rows.
    if (EditorMode() || FixedRows() + 1 >= RowCount())
        return;
    if (OnBeginSort)
        OnBeginSort(this, ACol, SortOptions);
    if (SortOptions.SortStyle == ssAutomatic)
        SortOptions.SortStyle = DetectSortStyle(ACol);
    DoSort(ACol, SortOptions);
    if (OnEndSort)
        OnEndSort(this, ACol);
}

// A column is numeric if every data cell parses as a number, a date column if every cell parses as
// a date, and alphabetic otherwise, so one empty cell makes it alphabetic. Where both separators
// are '.', "24.12" passes both tests and counts as numeric.
TSortStyle TFullGrid::DetectSortStyle(int ACol)
{
    bool isNumber = true;
    bool isDate = true;
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const QString text = Cells(ACol, r);
        double number = 0;
        if (isNumber && !gridconvert::tryStrToFloat(text, number)) {
            isNumber = false;
            if (!isDate)
                break;
        }
        QDate date;
        if (isDate && !gridconvert::tryStrToDate(text, date, clock())) {
            isDate = false;
            if (!isNumber)
                break;
        }
    }
    return isNumber ? ssNumeric : (isDate ? ssDate : ssAlphabetic);
}

int TFullGrid::compareEntries(const TSortedListEntry& a, const TSortedListEntry& b, const TSortOptions& options) const
{
    const QString s1 = options.SortCaseSensitive ? a.Str : foldAsciiLetters(a.Str);
    const QString s2 = options.SortCaseSensitive ? b.Str : foldAsciiLetters(b.Str);
    int result = 0;
    switch (options.SortStyle) {
    case ssNumeric: {
        double v1 = 0;
        double v2 = 0;
        // If either text fails to parse, the result stays 0 and the row numbers decide.
        if (gridconvert::tryStrToFloat(s1, v1) && gridconvert::tryStrToFloat(s2, v2))
            result = compareValues(v1, v2);
        break;
    }
    case ssDate: {
        QDateTime d1;
        QDateTime d2;
        if (gridconvert::tryStrToDateTime(s1, d1, clock()) && gridconvert::tryStrToDateTime(s2, d2, clock()))
            result = compareValues(d1, d2);
        break;
    }
    default: {
        // Case was already folded above when wanted, so this comparison itself is exact.
        const int c = QString::compare(s1, s2, Qt::CaseSensitive);
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
        break;
    }
    }
    // Equal keys keep their order in both directions.
    if (result == 0)
        return compareValues(a.RowNum, b.RowNum);
    // Only the key result is reversed, never the row-number tie-break.
    return options.SortDirection == sdDescending ? -result : result;
}

void TFullGrid::copyRow(const TStringGrid& from, int fromRow, TStringGrid& to, int toRow) const
{
    for (int c = 0; c < ColCount(); ++c)
        to.setCells(c, toRow, from.Cells(c, fromRow));
}

// fSortedList stays as the record of the sort: entry i holds the former row of what now sits at
// FixedRows() + i, which UndoSort relies on. Rows go through a temporary grid because copying them
// in place would overwrite rows not yet copied.
void TFullGrid::DoSort(int ACol, TSortOptions SortOptions)
{
    SortingFlag sorting(fSorting);
    fSortedList->Reset();
    const TSortOptions options = SortOptions;
    for (int r = FixedRows(); r < RowCount(); ++r)
        fSortedList->Add(Cells(ACol, r), r);
    fSortedList->Sort([&](const TSortedListEntry& a, const TSortedListEntry& b) { return compareEntries(a, b, options); });

    {
        TStringGrid temp;
        temp.setColCount(ColCount());
        temp.setRowCount(RowCount());
        for (int i = 0; i < fSortedList->Count(); ++i)
            copyRow(*this, fSortedList->GetItem(i)->RowNum, temp, FixedRows() + i);
        for (int r = FixedRows(); r < RowCount(); ++r)
            copyRow(temp, r, *this, r);
    }
    InvalidateGrid();

    // The current cell follows its row.
    for (int i = 0; i < fSortedList->Count(); ++i) {
        // Row() is still the old row here. If it was row 5 and that row is now entry 2, the cursor
        // goes to FixedRows() + 2.
        if (fSortedList->GetItem(i)->RowNum == Row()) {
            MoveTo(Col(), FixedRows() + i);
            break;
        }
    }
}

bool TFullGrid::CanUndoSort()
{
    // Only the count is checked; once rows are added or deleted the record cannot fit any more.
    if (fSortedList->Count() == RowCount() - FixedRows())
        return true;
    // The record no longer matches the rows; it can never become valid again.
    fSortedList->Reset();
    return false;
}

void TFullGrid::UndoSort()
{
    if (!CanUndoSort())
        return;
    {
        TStringGrid temp;
        temp.setColCount(ColCount());
        temp.setRowCount(RowCount());
        for (int r = FixedRows(); r < RowCount(); ++r)
            copyRow(*this, r, temp, r);
        // This reverses the sort's copy: the row at FixedRows() + i goes back to its recorded row.
        for (int i = 0; i < fSortedList->Count(); ++i)
            copyRow(temp, FixedRows() + i, *this, fSortedList->GetItem(i)->RowNum);
    }
    InvalidateGrid();
    // The cursor's sorted position maps back to the row it came from.
    const int position = Row() - FixedRows();
    if (position >= 0 && position < fSortedList->Count())
        MoveTo(Col(), fSortedList->GetItem(position)->RowNum);
    fSortedList->Reset();
}

void TFullGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    // Sorting needs focus, click sorting turned on, the grid in its normal state, no modifier keys
    // and a click on a fixed row. The base MouseUp runs either way.
    const bool sorts =
        hasFocus() && fClickSorting && FGridState == gsNormal && FixedRows() >= 1 && Shift.empty() && c >= 0 && r >= 0 && r < FixedRows();
    if (sorts) {
        TSortOptions options;
        options.SortStyle = ssAutomatic;
        // The right button sorts descending and any other button ascending; OnClickSort is given
        // these options before the sort.
        options.SortDirection = Button == mbRight ? sdDescending : sdAscending;
        options.SortCaseSensitive = true;
        if (OnClickSort)
            OnClickSort(this, c, r, options);
        BusyCursor busy;
        SortByColumn(c, options);
    }
    TStringGrid::MouseUp(Button, Shift, X, Y);
}
