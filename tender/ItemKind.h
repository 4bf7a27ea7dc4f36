#pragma once
// What kind of position an item is. GAEB keeps three independent marks,
// and so does the model: a contingency (Bedarfsposition) with or without
// total, a base or alternative position (Grund-/Wahlposition) with its group
// and serial number, and the lump sum (Pauschalposition).

#include <QString>

namespace tender {

enum class Provision {
    None,
    WithoutTotal, // Bedarfsposition ohne Gesamtbetrag (NEN)
    WithTotal,    // Bedarfsposition mit Gesamtbetrag (NMN)
};

enum class Choice {
    None,
    Base,        // Grundposition (GNN)
    Alternative, // Wahlposition (ANN)
};

// The kind as one value, for the places that name a position's kind in a
// word: the sheet's kind codes, a finding, a price comparison's note.
enum class ItemKind {
    Normal,
    ContingencyWithoutTotal,
    ContingencyWithTotal,
    Base,
    Alternative,
    LumpSum,
};

} // namespace tender
