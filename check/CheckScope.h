#pragma once
// What the check checks, and what it only names. It knows the rules of
// phase 83 of GAEB 90 and of GAEB DA XML 3.1 to 3.3; a file of another
// phase or version, and a GAEB 2000 file, is named in one line ("GAEB DA
// XML 3.1, Phase 84: wird nicht geprüft") instead of being measured against
// rules it does not follow. The files the check knows are listed in one
// table (kCheckedKinds), so that a further phase is one more row.

#include "tender/Finding.h"

#include <QByteArray>
#include <QString>

namespace check {

enum class GaebFamily {
    Unknown,  // neither XML nor keyword text: read as GAEB 90 records
    Gaeb90,   // 80-column records with a record 00
    GaebXml,  // GAEB DA XML
    Gaeb2000, // keyword text "#begin[GAEB]"
};

// What a file says it is, from its first bytes.
struct GaebKind {
    GaebFamily family = GaebFamily::Unknown;
    // "3.1", "3.2", "3.3" … for GAEB DA XML; empty where the file does not
    // say or the family has none.
    QString version;
    // The exchange phase (81 to 86 and others); 0 where the file does not
    // say.
    int phase = 0;
};

struct CheckedKind {
    GaebFamily family;
    const char* version; // empty for GAEB 90
    int phase;
};

// Every kind of file whose rules the check knows.
inline constexpr CheckedKind kCheckedKinds[] = {
    {GaebFamily::Gaeb90, "", 83},
    {GaebFamily::GaebXml, "3.1", 83},
    {GaebFamily::GaebXml, "3.2", 83},
    {GaebFamily::GaebXml, "3.3", 83},
};

GaebKind detectKind(const QByteArray& bytes);

// "GAEB 90, Phase 84", "GAEB DA XML 3.1, Phase 84", "GAEB 2000"; the parts
// the file does not say are left out.
QString describeKind(const GaebKind& kind);

// True when the check knows the rules of the kind. What the file leaves
// open counts as checked, so that a damaged header is reported as such.
bool isChecked(const GaebKind& kind);

struct ScopedCheck {
    bool checked = true;
    // The one line for a file that is not checked:
    // "GAEB DA XML 3.1, Phase 84: wird nicht geprüft".
    QString notChecked;
    tender::Findings findings;
};

ScopedCheck checkInScope(const QByteArray& bytes);
// Throws platform::EInOutError, naming the file and the reason, when the
// file cannot be read.
ScopedCheck checkFileInScope(const QString& path);

} // namespace check
