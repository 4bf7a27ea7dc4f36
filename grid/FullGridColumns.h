#pragma once
// The column items of a grid, one per grid column. The collection and the
// grid's column count follow each other: adding or removing an item changes
// ColCount, changing ColCount adds or removes items. The settings can be
// saved to and loaded from a stream or file.

#include "grid/Column.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

class TFullGrid;

class TFullGridColumns {
public:
    explicit TFullGridColumns(TFullGrid* Grid);
    virtual ~TFullGridColumns();
    TFullGridColumns(const TFullGridColumns&) = delete;
    TFullGridColumns& operator=(const TFullGridColumns&) = delete;

    TFullGrid* Grid() const { return FGrid; }
    int Count() const { return static_cast<int>(items_.size()); }
    TColumn* Items(int Index) const;
    TColumn* operator[](int Index) const { return Items(Index); }
    int IndexOf(const TColumn* Item) const;

    // A new item with all defaults, at the end.
    TColumn* Add();
    // Destroys one item (or all of them).
    void Delete(int Index);
    void Clear();
    // Moves an item to another index; the items between shift by one.
    void Move(int FromIndex, int ToIndex);

    // Replaces the items by copies of Source's, inside one update.
    void Assign(const TFullGridColumns& Source);
    void RestoreDefaults();

    // Between BeginUpdate and EndUpdate changes are collected into one notification.
    void BeginUpdate();
    void EndUpdate();

    // Writes the settings (a self-describing JSON document); a write failure
    // raises platform::EInOutError.
    void SaveToStream(QIODevice& S) const;
    void SaveToFile(const QString& Filename) const;
    // Replaces the settings by those read. A stream that does not hold
    // column settings raises EReadError and changes nothing; a file that
    // cannot be opened raises platform::EInOutError.
    void LoadFromStream(QIODevice& S);
    void LoadFromFile(const QString& Filename);

protected:
    friend class TColumn;

    // Makes a new item of this collection's item class.
    virtual std::unique_ptr<TColumn> CreateItem();
    // A change of one item (or of all, Item == nullptr).
    void Changed(TColumn* Item);
    virtual void Update(TColumn* Item);

private:
    bool ownedByGrid() const;
    void destroyItem(int Index);

    TFullGrid* FGrid;
    std::vector<std::unique_ptr<TColumn>> items_;
    int updateCount_ = 0;
};
