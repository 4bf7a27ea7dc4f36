/*
 * Appends entries to a body, keeping its item and category counts current for the writers.
 */
#include "x83/Document.h"

namespace x83 {

BodyEntry& Body::add(BodyEntry entry)
{
    if (entry.type == BodyEntry::Type::Item)
        ++items_;
    else if (entry.type == BodyEntry::Type::Category)
        ++categories_;
    entries_.push_back(std::move(entry));
    return entries_.back();
}

} // namespace x83
