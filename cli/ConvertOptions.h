#pragma once
// The command line of varnelo-convert.

#include "conversion/OutputFormat.h"
#include "d83/TenderEntries.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct ConvertOptions {
    QString workbook;
    QString output;
    // The texts and numbers of step 3, with their defaults.
    d83::TenderEntries entries;
    // The request format (--format, or the output's name ending in ".x83").
    conversion::OutputFormat format = conversion::OutputFormat::D83Classic;
    // --columns: empty for the program's own layout (the heading line
    // "Position-Nr." and fixed columns), "auto" to find the columns by their
    // headings, or "oz=A,kurztext=B,..." as given.
    QString columns;
    // --columns without a value: the columns found are shown, nothing is written.
    bool showColumns = false;
    // --heading-row N: the row of the column headings; 0 to find it.
    int headingRow = 0;
    bool help = false;
    bool version = false;
    // The options given ("--vat"), so that what a workbook's entries
    // block gives takes the place of the others only.
    QStringList given;
    // The required options not given ("--lv-info"): the workbook's entries
    // block may give them (missingOptionMessage() otherwise).
    QStringList missing;
};

// "Die Option --lv-info fehlt." for the first required option still
// missing; empty when none is.
QString missingOptionMessage(const ConvertOptions& options);

// Reads the arguments (without the program name). On a bad argument returns
// nothing and sets `error` to a German message.
std::optional<ConvertOptions> parseArguments(const QStringList& arguments, QString& error);

QString usageText();

} // namespace cli
