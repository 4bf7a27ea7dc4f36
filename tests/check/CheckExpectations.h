/*
 * Reduces each finding to its rule, file line, column range and severity, so a test compares a
 * whole list of findings in order with one EXPECT_EQ. `summary` turns the findings into such a
 * list, `warning` builds an expected warning, and `operator<<` lets gtest print a mismatch
 * readably. `texts` lists each finding's line and message to add to a failure.
 */
#pragma once
// Findings in a form that reads well in a failed test: rule, line and
// columns, and the severity.

#include "tender/Finding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace checktest {

struct Expected {
    std::string rule;
    int line = 0;
    int from = 0;
    int to = 0;
    // Errors are the default, so four braced values make an expected error, and `warning` sets the
    // severity for the others.
    tender::Severity severity = tender::Severity::Error;

    bool operator==(const Expected& other) const
    {
        // All five fields must match; two findings that differ only in severity are not equal.
        return std::tie(rule, line, from, to, severity) == std::tie(other.rule, other.line, other.from, other.to, other.severity);
    }
};

inline Expected warning(std::string rule, int line, int from, int to)
{
    return {std::move(rule), line, from, to, tender::Severity::Warning};
}

inline std::ostream& operator<<(std::ostream& out, const Expected& e)
{
    return out << (e.severity == tender::Severity::Error ? "error " : "warning ") << e.rule << " line " << e.line << " columns " << e.from
               << "-" << e.to;
}

inline std::vector<Expected> summary(const tender::Findings& findings)
{
    std::vector<Expected> result;
    for (const tender::Finding& f : findings)
        result.push_back({f.rule.toStdString(), f.fileLine, f.fromColumn, f.toColumn, f.severity});
    return result;
}

inline std::string texts(const tender::Findings& findings)
{
    std::string result;
    for (const tender::Finding& f : findings)
        result += std::to_string(f.fileLine) + ": " + f.text.toStdString() + "\n";
    return result;
}

} // namespace checktest
