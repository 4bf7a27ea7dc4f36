#pragma once
// The command line of varnelo-convert.

#include "d83/Layout.h"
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
    // The record layout (--format).
    d83::Layout layout = d83::Layout::Classic;
    bool help = false;
    bool version = false;
};

// Reads the arguments (without the program name). On a bad argument returns
// nothing and sets `error` to a German message.
std::optional<ConvertOptions> parseArguments(const QStringList& arguments, QString& error);

QString usageText();

} // namespace cli
