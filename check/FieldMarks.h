#pragma once
// Fields of one column that hold a mark letter ("X" for yes, "K"/"L",
// "A"/"B" …) or stay blank, as many GAEB 90 records have them.

#include "check/RecordFile.h"

#include <optional>

namespace check {

// A finding of `severity` when `column` holds neither a blank nor one of
// `letters`; `what` names the field ("Kennung Kurz-/Langtext"), `ruleId` is
// the finding's rule (rule::kMark unless the field has one of its own).
void requireMark(const RecordLine& line, int column, const char* letters, const QString& what, tender::Severity severity,
                 tender::Findings& findings, const char* ruleId = nullptr);

// A finding when columns `from` to `to` hold anything but digits, with
// blanks allowed in front (a number written right-aligned) or the whole
// field blank.
void requireNumber(const RecordLine& line, int from, int to, const QString& what, tender::Findings& findings);

// A date TT.MM.JJ that exists, or nothing when `field` is one.
std::optional<QString> dateProblem(const QByteArray& field);

} // namespace check
