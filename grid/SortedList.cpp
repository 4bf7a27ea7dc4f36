/*
 * Add appends one owned entry at the end, and Sort later reorders the entries.
 */
#include "grid/SortedList.h"

void TSortedList::Add(QString Str, int RowNum)
{
    auto entry = std::make_unique<TSortedListEntry>();
    entry->Str = std::move(Str);
    entry->RowNum = RowNum;
    entries_.push_back(std::move(entry));
}
