#pragma once
// The record of the last sort: entry i describes the row that stands at
// data row i after the sort, and RowNum is the row it came from. It is the
// permutation that the sort applied, kept for one level of undo.

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

struct TSortedListEntry {
    QString Str;
    int RowNum = 0;
};
using PSortedListEntry = TSortedListEntry*;

class TSortedList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    PSortedListEntry GetItem(int i) const { return entries_.at(static_cast<size_t>(i)).get(); }
    void Add(QString Str, int RowNum);
    // Releases every entry.
    void Reset() { entries_.clear(); }
    // Orders the entries by `less` (a negative/zero/positive comparison).
    // A merge sort: it never reads outside the list, whatever the comparison answers.
    template <class Compare> void Sort(Compare compare);

private:
    std::vector<std::unique_ptr<TSortedListEntry>> entries_;
};

template <class Compare> void TSortedList::Sort(Compare compare)
{
    const size_t n = entries_.size();
    std::vector<std::unique_ptr<TSortedListEntry>> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            size_t a = lo;
            size_t b = mid;
            size_t out = lo;
            while (a < mid && b < hi)
                buffer[out++] = compare(*entries_[b], *entries_[a]) < 0 ? std::move(entries_[b++]) : std::move(entries_[a++]);
            while (a < mid)
                buffer[out++] = std::move(entries_[a++]);
            while (b < hi)
                buffer[out++] = std::move(entries_[b++]);
        }
        entries_.swap(buffer);
    }
}
