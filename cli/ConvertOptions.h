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
