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
};

// Reads the arguments (without the program name). On a bad argument returns
// nothing and sets `error` to a German message.
std::optional<ConvertOptions> parseArguments(const QStringList& arguments, QString& error);

QString usageText();

} // namespace cli
