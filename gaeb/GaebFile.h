#pragma once
// Reading a GAEB file of any program into the tender model: GAEB 90
// (phases 81 to 86) and GAEB DA XML 3.1 to 3.3 (phases 81 to 86). GAEB 2000
// files are recognised and refused by name. What the model cannot place
// becomes a finding, never a silent loss.

#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QByteArray>
#include <QString>

namespace gaeb {

enum class Family {
    Unknown,
    Gaeb90,   // .d81 ... .d86: 80-column records
    GaebXml,  // .x81 ... .x86: GAEB DA XML
    Gaeb2000, // .p81 ... .p86: keyword text, not read
};

// What a file is, from its first bytes (and its name only where the bytes
// leave it open).
struct FileType {
    Family family = Family::Unknown;
    // "3.1", "3.2", "3.3" for GAEB DA XML ("3.0" for the oldest we
    // read); empty otherwise.
    QString version;
    // 81 to 86; 0 when the file does not say.
    int phase = 0;
    // GAEB DA XML: the namespace of the root as the head names it. Files
    // of 3.2 and 3.3 name version and phase in it ("…/DA83/3.3"); files of
    // 3.0 and 3.1 as most programs write them have kGaebXml2004Namespace
    // for every phase, with the version in GAEBInfo/Version and the phase
    // in Award/DP.
    QString xmlNamespace;
};

// The one namespace of GAEB DA XML 3.0 and 3.1 for every phase.
inline constexpr char kGaebXml2004Namespace[] = "http://www.gaeb.de/GAEB_DA_XML/200407";

// Whether `type` is a GAEB DA XML version the reader reads: 3.1 to 3.3 in
// their namespace of version and phase, 3.0 and 3.1 in
// kGaebXml2004Namespace.
bool isReadXmlVersion(const FileType& type);

FileType detect(const QByteArray& head, const QString& fileName);

// A GAEB DA XML document in UTF-16 (told by its byte-order mark, or by
// "<?" in two bytes a character) as UTF-8, its declaration saying so and
// its lines where they were; other bytes as they are. Throws
// platform::EConvertError naming `fileName` when the bytes are no valid
// UTF-16.
QByteArray xmlAsUtf8(const QByteArray& bytes, const QString& fileName);

// The phase a name like "angebot.X84" or "lv.d89" gives with `letter` ('d'
// for GAEB 90, 'x' for XML, 'p' for GAEB 2000): 80 to 89; 0 for none.
int phaseOfName(const QString& fileName, QChar letter);

// The family, version and phase in words: "GAEB DA XML 3.1, Phase 84".
QString describe(const FileType& type);

struct ReadResult {
    FileType type;
    tender::Tender tender;
    // What was read but has no place in the model, and what the reader
    // had to guess; each located (fileLine, recordType = record or element).
    tender::Findings findings;
};

// Reads the file. Throws platform::EConvertError (or another
// platform::Error) with a German text naming the file and the place (line,
// record or element) when it cannot be read: not a GAEB file, a GAEB 2000
// file ("GAEB 2000 wird nicht gelesen …"), too large, too deep, damaged.
// The file is only read.
ReadResult readFile(const QString& path);
// The same for bytes in memory; `fileName` names them in messages.
ReadResult readBytes(const QByteArray& bytes, const QString& fileName);

} // namespace gaeb
