#pragma once
// Collects what a reader could not place: one finding per kind, located
// at its first occurrence, with the number of occurrences in its text.

#include "tender/Finding.h"

#include <QHash>
#include <QString>

#include <vector>

namespace gaeb {

class FindingSink {
public:
    // `key` tells kinds apart; a second finding of the same key only
    // counts. `text` is the text of the first one.
    void add(const QString& key, tender::Severity severity, int fileLine, const QString& recordType, int fromColumn, int toColumn,
             const QString& text, const QString& rule);
    void warn(const QString& key, int fileLine, const QString& recordType, const QString& text, const QString& rule = QString())
    {
        add(key, tender::Severity::Warning, fileLine, recordType, 0, 0, text, rule);
    }

    // The findings in the order their kinds first occurred; a kind seen
    // more than once says how often.
    tender::Findings take();

private:
    struct Entry {
        tender::Finding finding;
        int count = 0;
    };
    std::vector<Entry> entries_;
    QHash<QString, int> index_;
};

} // namespace gaeb
