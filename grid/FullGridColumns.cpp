/*
 * Keeps a grid's column items in an owning vector and keeps the grid's ColCount in step with them.
 * Add and destroyItem call setColCount with FGrid->FLayoutFlag raised around the call; Add skips
 * the call while the flag is above zero, and destroyItem skips it while the flag is nonzero. Every
 * change goes through Changed, which is held back while updateCount_ is above zero and otherwise
 * reaches Update, where the grid repaints one column or all of it. Loading reads into a fresh
 * collection and assigns it only after the read succeeded.
 */
#include "grid/FullGridColumns.h"

#include "grid/ColumnsWrapper.h"
#include "grid/FullGrid.h"
#include "grid/GridFileSaving.h"

#include "platform/Errors.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

TFullGridColumns::TFullGridColumns(TFullGrid* Grid) : FGrid(Grid) {}

TFullGridColumns::~TFullGridColumns()
{
    // Items leave without touching the grid's column count.
    items_.clear();
}

TColumn* TFullGridColumns::Items(int Index) const
{
    // An index outside 0..Count()-1, negative ones included, gives nullptr.
    return Index >= 0 && Index < Count() ? items_[static_cast<size_t>(Index)].get() : nullptr;
}

int TFullGridColumns::IndexOf(const TColumn* Item) const
{
    // Linear search by pointer identity; nullptr or an item of another collection gives -1.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].get() == Item)
            return i;
    return -1;
}

std::unique_ptr<TColumn> TFullGridColumns::CreateItem()
{
    return std::make_unique<TColumn>(this);
}

bool TFullGridColumns::ownedByGrid() const
{
    // A collection that only points at the grid, without being the grid's Columns(), never shrinks
    // the grid's column count.
    return FGrid != nullptr && FGrid->Columns() == this;
}

TColumn* TFullGridColumns::Add()
{
    items_.push_back(CreateItem());
    TColumn* item = items_.back().get();
    if (FGrid != nullptr) {
        const TFullGridColumns* own = FGrid->Columns();
        // The grid is sized to its own collection's count, which is this one's only when this
        // collection is the grid's own.
        const int ownCount = own != nullptr ? own->Count() : Count();
        // While a layout step already holds the flag (as inside Assign), the grid is not resized
        // here; that step sets the count itself.
        if (FGrid->FLayoutFlag <= 0) {
            // The grid gets one column per item of its own collection.
            ++FGrid->FLayoutFlag;
            FGrid->setColCount(ownCount);
            --FGrid->FLayoutFlag;
        }
        // The new item maps to the grid's last column, e.g. a fourth item added to the grid's own
        // collection gets FInternalCol 3.
        item->FInternalCol = ownCount - 1;
    }
    Changed(nullptr);
    return item;
}

void TFullGridColumns::destroyItem(int Index)
{
    // The grid's count drops by one whatever Index is, while the vector loses the item at Index.
    if (ownedByGrid() && FGrid->FLayoutFlag == 0) {
        ++FGrid->FLayoutFlag;
        FGrid->setColCount(FGrid->ColCount() - 1);
        --FGrid->FLayoutFlag;
    }
    items_.erase(items_.begin() + Index);
}

void TFullGridColumns::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    destroyItem(Index);
    Changed(nullptr);
}

void TFullGridColumns::Clear()
{
    if (items_.empty())
        return;
    // destroyItem does not notify, so EndUpdate sends the single Changed. Removing from the back
    // means no remaining item shifts.
    BeginUpdate();
    while (!items_.empty())
        destroyItem(Count() - 1);
    EndUpdate();
}

void TFullGridColumns::Move(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= Count() || ToIndex >= Count())
        return;
    auto first = items_.begin();
    // Moving 1 to 3 in [a,b,c,d,e] gives [a,c,d,b,e]; moving 3 to 1 gives [a,d,b,c,e]. Only items
    // move, and their FInternalCol stays as it was.
    if (FromIndex < ToIndex)
        std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
    else
        std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
    Changed(nullptr);
}

void TFullGridColumns::Assign(const TFullGridColumns& Source)
{
    if (&Source == this)
        return;
    BeginUpdate();
    if (ownedByGrid()) {
        // The grid's column count goes straight to the new number of items:
        // dropping to one column on the way would empty the cells of all others.
        ++FGrid->FLayoutFlag;
        // clear() bypasses destroyItem, and Add skips setColCount while the flag is raised, so the
        // count changes once, at the setColCount below.
        items_.clear();
        for (const auto& source : Source.items_)
            Add()->Assign(*source);
        FGrid->setColCount(Count());
        --FGrid->FLayoutFlag;
    } else {
        // A collection the grid does not own has no count to protect, so Clear and Add are used
        // directly.
        Clear();
        for (const auto& source : Source.items_)
            Add()->Assign(*source);
    }
    EndUpdate();
}

void TFullGridColumns::RestoreDefaults()
{
    BeginUpdate();
    for (const auto& item : items_)
        item->RestoreDefaults();
    EndUpdate();
}

void TFullGridColumns::BeginUpdate()
{
    ++updateCount_;
}

void TFullGridColumns::EndUpdate()
{
    // Nested brackets count up. Only the outermost EndUpdate notifies, and an EndUpdate at zero
    // does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed(nullptr);
}

void TFullGridColumns::Changed(TColumn* Item)
{
    if (updateCount_ == 0)
        Update(Item);
}

void TFullGridColumns::Update(TColumn* Item)
{
    if (FGrid == nullptr)
        return;
    // The changed column is repainted (all of them when Item is nullptr).
    const int index = Item != nullptr ? IndexOf(Item) : -1;
    // An item outside this collection, or any item of a collection the grid does not own, repaints
    // the whole grid.
    if (index >= 0 && ownedByGrid())
        FGrid->InvalidateCol(index);
    else
        FGrid->InvalidateGrid();
}

// --- storing and loading ---------------------------------------------------------------

void TFullGridColumns::SaveToStream(QIODevice& S) const
{
    TColumnsWrapper wrapper;
    wrapper.setColumns(const_cast<TFullGridColumns*>(this));
    wrapper.WriteTo(S);
}

void TFullGridColumns::SaveToFile(const QString& Filename) const
{
    // The document is built in memory first, so the file is written only after the stream is
    // complete.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    gridstore::saveFileContent(Filename, buffer.data());
}

void TFullGridColumns::LoadFromStream(QIODevice& S)
{
    // Reading into a separate collection leaves this one unchanged when the read fails; only a
    // complete read is assigned.
    std::unique_ptr<TFullGridColumns> fresh = FGrid != nullptr ? FGrid->CreateColumns() : std::make_unique<TFullGridColumns>(nullptr);
    TColumnsWrapper wrapper;
    wrapper.setColumns(fresh.get());
    wrapper.ReadFrom(S); // raises on a bad stream; `fresh` goes with the exception
    Assign(*fresh);
}

void TFullGridColumns::LoadFromFile(const QString& Filename)
{
    QFile file(Filename);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(Filename, file.errorString()));
    LoadFromStream(file);
}
