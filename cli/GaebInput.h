#pragma once
// varnelo-convert with a GAEB file as INPUT or a workbook as OUTPUT:
//
//   varnelo-convert [OPTIONEN] ANFRAGE.x83 LV.xlsx      the workbook of the file
//   varnelo-convert [OPTIONEN] ANFRAGE.d83 NEU.x83      GAEB to GAEB
//
// A GAEB file (GAEB 90 or GAEB DA XML, told by its content) becomes a
// workbook in the sheet layout the run reads, privately; that workbook is
// then converted as any other, so every request format and every finding
// works the same. The entries (LV information, project, client, currency,
// VAT rate, first row) come from the file; options given override them.
// OUTPUT's format comes from --format (d83, d83-full, x83, xlsx) or from
// its extension.

#include <QStringList>

#include <optional>

namespace cli {

// Runs the conversion when the arguments (without the program name) name a
// GAEB file as INPUT or ask for a workbook; returns its exit status.
// Returns nothing when they ask for neither, and for --help and --version:
// the workbook conversion then takes the arguments as before.
std::optional<int> convertGaebInput(const QStringList& arguments);

} // namespace cli
