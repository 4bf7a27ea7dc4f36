#include "x83/Document.h"

namespace x83 {

bool Body::holdsItems() const
{
    for (const BodyEntry& entry : entries) {
        if (entry.type == BodyEntry::Type::Item)
            return true;
    }
    return false;
}

bool Body::holdsCategories() const
{
    for (const BodyEntry& entry : entries) {
        if (entry.type == BodyEntry::Type::Category)
            return true;
    }
    return false;
}

} // namespace x83
