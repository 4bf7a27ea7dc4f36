#pragma once
// The three request formats a run can write: GAEB 90 in the classic and in
// the complete record layout, and GAEB DA XML 3.3; and the one rule by
// which a file's name and a chosen format agree, for the wizard's save
// dialog and for the command line alike: the name's extension decides
// between GAEB 90 (".d83") and GAEB DA XML (".x83"); the chosen format
// decides between the classic and the complete layout of a ".d83" and
// supplies the extension of a name that has none of the two.

#include "d83/Layout.h"

#include <QString>

namespace conversion {

enum class OutputFormat { D83Classic, D83Complete, X83 };

// The record layout of a GAEB 90 format (the classic one for X83).
d83::Layout layoutOf(OutputFormat format);
OutputFormat formatOf(d83::Layout layout);

// X83 for a name ending in ".x83" (any letter case), otherwise `fallback`.
OutputFormat formatForName(const QString& path, OutputFormat fallback);

// "d83" or "x83", without the point.
QString extensionOf(OutputFormat format);
// Whether `path` ends in ".d83" or ".x83" (any letter case).
bool hasRequestExtension(const QString& path);
// Whether a file named `path` may hold `format`: its extension is the
// format's, or none of the two request extensions.
bool nameFits(const QString& path, OutputFormat format);

// What the user reads about a format: "GAEB 90 klassisch (.d83)",
// "GAEB 90 vollständig (.d83)", "GAEB DA XML (.x83)".
QString formatLabel(OutputFormat format);
// "Format: " and the label, as the summary and the run window show it.
QString formatLine(OutputFormat format);

// A typed name against the chosen format, as the wizard's save dialog
// takes it.
struct RequestName {
    enum class Fit {
        // The name's extension is the format's: written as typed.
        Matches,
        // The name had no request extension: the format's was added.
        ExtensionAdded,
        // The name's extension names the other format: the user decides
        // between `typePath` in `format` and the name as typed in `nameFormat`.
        Contradicts,
    };
    Fit fit = Fit::Matches;
    // The name to write `format` under (for a contradiction: the name with
    // the chosen format's extension in place of the typed one).
    QString path;
    OutputFormat format = OutputFormat::D83Classic;
    // For a contradiction: the name as typed and the format its extension asks for.
    QString typedPath;
    OutputFormat nameFormat = OutputFormat::D83Classic;
};

RequestName requestName(const QString& typed, OutputFormat chosen);

// The question that answers a contradiction; Yes takes the chosen type's
// extension (`name.path`), No the name's format (`name.typedPath`).
QString contradictionQuestion(const RequestName& name);

// Empty when a typed `path` may name a request file, else why not: a name
// without a file name (empty, a folder, or only the extension, as ".d83").
QString requestNameProblem(const QString& path);

} // namespace conversion
