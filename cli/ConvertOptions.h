#pragma once
// The command line of varnelo-convert.

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct ConvertOptions {
    QString workbook;
    QString output;
    QString lvInfo;
    QString project;
    QString client;
    QString currency = QStringLiteral("Euro");
    int vat = 19;
    int firstRow = 8;
    bool help = false;
    bool version = false;
};

// Reads the arguments (without the program name). On a bad argument returns
// nothing and sets `error` to a German message.
std::optional<ConvertOptions> parseArguments(const QStringList& arguments, QString& error);

QString usageText();

} // namespace cli
