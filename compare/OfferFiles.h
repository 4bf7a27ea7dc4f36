#pragma once
// The request and the offers as files: read with the GAEB readers (GAEB 90
// and GAEB DA XML, by content), checked to be what they are meant to be.
// Only regular files are read: a pipe, a device or a folder is refused at
// once, without waiting for it.

#include "compare/Comparison.h"
#include "gaeb/GaebFile.h"

#include <QString>

namespace compare {

// The GAEB file as the readers read it. Throws platform::Error with a
// German text naming the file when it is no regular file, cannot be read
// or is no GAEB file the readers know.
gaeb::ReadResult readGaebFile(const QString& path);

// Why a file of `phase` is no request ("„anfrage.x84“: die Datei ist ein
// Angebot (Phase 84), keine Anfrage; …"); empty for phases 81 to 83.
QString notARequestText(const QString& path, int phase);
// Why a file of `phase` is no offer ("„angebot.x86“: die Datei ist ein
// Auftrag (Phase 86), kein Angebot; …"); empty for phase 84.
QString notAnOfferText(const QString& path, int phase);

// Reads a request (phases 81 to 83: a bill of quantities or a request for
// offers, of any program). Throws platform::Error with a German text naming
// the file when it cannot be read or is of another phase.
RequestInput readRequest(const QString& path);

// Reads an offer (phase 84). Throws platform::Error naming the file and
// its phase when it cannot be read or is of another phase: a request
// (83), a side offer (85), an award (86).
OfferInput readOffer(const QString& path);

} // namespace compare
