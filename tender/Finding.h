#pragma once
// What a check or a run found: a rule a request file breaks, or something
// the run did with a sheet row that the user should know (a text cut, a
// character replaced, a row that became nothing). Tied to the sheet row it
// came from and, where there is one, to the line of the request file.

#include <QString>

#include <vector>

namespace tender {

enum class Severity {
    Error,   // a receiving program refuses the file, or data is lost
    Warning, // the file is read, but not as the sheet meant it
};

struct Finding {
    Severity severity = Severity::Warning;
    // Sheet row (from 1) the finding is about; 0 when it is about no row.
    int sheetRow = 0;
    // Line of the request file (from 1); 0 when it is about no line.
    int fileLine = 0;
    // Record type of that line ("21"); empty when there is none.
    QString recordType;
    // Columns of the line the finding is about (from 1); 0 when none.
    int fromColumn = 0;
    int toColumn = 0;
    // In German, for the user.
    QString text;
    // Short name of the rule a file breaks ("satz-08-fehlt"), so that a
    // caller can tell known differences apart; empty for a run's findings.
    QString rule;
};

using Findings = std::vector<Finding>;

} // namespace tender
