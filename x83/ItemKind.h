#pragma once
// The six position kinds of the sheet (the codes of GAEB 90 record 21)
// in the terms of GAEB DA XML: what an Item carries for each.

#include <QString>

namespace x83 {

struct ItemKind {
    // "NNN", "NEN", "NMN", "ANN", "GNN", "NNL".
    QString code = QStringLiteral("NNN");

    // Base (GNN) or alternative (ANN) position: ALNGroupNo / ALNSerNo.
    bool isBase() const { return code == QLatin1String("GNN"); }
    bool isAlternative() const { return code == QLatin1String("ANN"); }
    // Provis: "WithoutTotal" (NEN), "WithTotal" (NMN), empty for none.
    QString provis() const;
    // LumpSumItem Yes (NNL).
    bool isLumpSum() const { return code == QLatin1String("NNL"); }
};

} // namespace x83
