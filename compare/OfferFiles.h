#pragma once
// The request and the offers as files: read with the GAEB readers (GAEB 90
// and GAEB DA XML, by content), checked to be what they are meant to be.

#include "compare/Comparison.h"

#include <QString>

namespace compare {

// Reads a request (phases 81 to 83: a bill of quantities or a request for
// offers, of any program). Throws platform::Error with a German text naming
// the file when it cannot be read or is an offer.
RequestInput readRequest(const QString& path);

// Reads an offer (phase 84 or a later one, with prices). Throws
// platform::Error naming the file when it cannot be read or holds no prices
// by its phase.
OfferInput readOffer(const QString& path);

} // namespace compare
