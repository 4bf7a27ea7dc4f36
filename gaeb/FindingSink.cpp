/*
 * Keeps one entry per key. index_ maps each key to its slot in entries_, and a repeated key only
 * raises that entry's count. take() hands the findings out in first-seen order, with the count
 * written into the text, and then empties both containers.
 */
#include "gaeb/FindingSink.h"

namespace gaeb {

void FindingSink::add(const QString& key, tender::Severity severity, int fileLine, const QString& recordType, int fromColumn, int toColumn,
                      const QString& text, const QString& rule)
{
    const auto found = index_.constFind(key);
    if (found != index_.constEnd()) {
        // The severity, place and text of a repeated key are dropped; only the first occurrence is
        // kept.
        ++entries_[size_t(*found)].count;
        return;
    }
    Entry entry;
    entry.finding.severity = severity;
    entry.finding.fileLine = fileLine;
    entry.finding.recordType = recordType;
    entry.finding.fromColumn = fromColumn;
    entry.finding.toColumn = toColumn;
    entry.finding.text = text;
    entry.finding.rule = rule;
    entry.count = 1;
    index_.insert(key, int(entries_.size()));
    entries_.push_back(std::move(entry));
}

tender::Findings FindingSink::take()
{
    tender::Findings findings;
    findings.reserve(entries_.size());
    for (Entry& entry : entries_) {
        // A key added three times ends with " (3-mal, zuerst hier)" after its first text.
        if (entry.count > 1)
            entry.finding.text += QStringLiteral(" (%1-mal, zuerst hier)").arg(entry.count);
        findings.push_back(std::move(entry.finding));
    }
    entries_.clear();
    index_.clear();
    return findings;
}

} // namespace gaeb
