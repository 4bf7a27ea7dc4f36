#pragma once
// The wizard's command line: `varnelo [WORKBOOK]`, `--help`, `--version`.
// It is read before any window exists, so that help and version are
// printed without a display.

#include <QString>
#include <QStringList>

namespace wizard {

struct CommandLine {
    enum class Action { RunWizard, PrintHelp, PrintVersion, Refuse };
    Action action = Action::RunWizard;
    // The workbook to open at start; empty for none.
    QString workbook;
    // Why the command line was refused (German).
    QString error;
};

// `arguments` without the program name.
CommandLine parseCommandLine(const QStringList& arguments);

// The help text, German, as printed by --help; the manual page is made
// from it.
QString helpText();
// "varnelo 2.20.00".
QString versionText();

} // namespace wizard
