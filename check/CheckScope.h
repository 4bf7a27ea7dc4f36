#pragma once
// What the check checks, and what it only names. It knows the rules of
// phases 83 (request) and 84 (offer) of GAEB 90 and of GAEB DA XML 3.0 to
// 3.3; a file of another phase or version, and a GAEB 2000 file, is named
// in one line ("GAEB DA XML 3.1, Phase 86: wird nicht geprüft") instead of
// being measured against rules it does not follow. The files the check
// knows are listed in one table (kCheckedKinds); a further phase is one more
// row there and its own rules beside those of the phases before. A known
// file is checked as the phase it states (in record 00, or in the namespace
// with Award/DP to agree); its name, where it ends in .d8N or .x8N, must
// name the same phase.

#include "check/OfferRules.h"
#include "gaeb/GaebFile.h"
#include "tender/Finding.h"

#include <QByteArray>
#include <QString>

namespace check {

struct CheckedKind {
    gaeb::Family family;
    const char* version; // empty for GAEB 90
    int phase;
};

// Every kind of file whose rules the check knows.
inline constexpr CheckedKind kCheckedKinds[] = {
    {gaeb::Family::Gaeb90, "", 83},     {gaeb::Family::GaebXml, "3.0", 83}, {gaeb::Family::GaebXml, "3.1", 83},
    {gaeb::Family::GaebXml, "3.2", 83}, {gaeb::Family::GaebXml, "3.3", 83}, {gaeb::Family::Gaeb90, "", 84},
    {gaeb::Family::GaebXml, "3.0", 84}, {gaeb::Family::GaebXml, "3.1", 84}, {gaeb::Family::GaebXml, "3.2", 84},
    {gaeb::Family::GaebXml, "3.3", 84},
};

// What the file is: gaeb::detect, and for an XML document also in UTF-16,
// or with a namespace that names no phase and version (3.0 and older), its
// own GAEBInfo/Version and Award/DP. `fileName` gives the phase where the
// file does not ("lv.p84").
gaeb::FileType detectKind(const QByteArray& bytes, const QString& fileName = QString());

// True when the check knows the rules of the kind. What the file leaves
// open counts as checked, so that a damaged header is reported as such.
bool isChecked(const gaeb::FileType& kind);

struct ScopedCheck {
    bool checked = true;
    // The one line for a file that is not checked:
    // "GAEB DA XML 3.1, Phase 86: wird nicht geprüft".
    QString notChecked;
    tender::Findings findings;
};

// `request`, for an offer, gives the kinds of the request's items (see
// checkRequestBytes); a request file is checked without it.
ScopedCheck checkInScope(const QByteArray& bytes, const QString& fileName = QString(), const RequestItems* request = nullptr);
// Throws platform::EInOutError, naming the file and the reason, when the
// file cannot be read.
ScopedCheck checkFileInScope(const QString& path, const RequestItems* request = nullptr);

} // namespace check
