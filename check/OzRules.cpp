/*
 * Walks records 11, 21 and 31 in file order and checks their OZ fields (columns 3-11) against the
 * mask of a leading record 00 and against each other. A stack of open groups is pushed by 11 and
 * popped by 31. A group still on it is reported as not closed when a group of the same or a deeper
 * level opens, when an enclosing group closes, or when the file ends. Each position and group must
 * lie under open groups for every level its OZ fills, and no OZ may repeat among groups or among
 * positions. Without a mask only the stack and the repeats are checked.
 */
#include "check/OzRules.h"

#include "check/OzMask.h"
#include "check/RuleIds.h"

#include <QHash>
#include <QSet>

namespace check {
namespace {

constexpr int kOzFrom = 3;
constexpr int kOzTo = 11;

struct OpenGroup {
    const RecordLine* line;
    QByteArray oz;
    int level; // 0 when the mask is unusable
};

class OzWalk {
public:
    OzWalk(const RecordFile& file, tender::Findings& findings) : records_(file.records()), findings_(findings)
    {
        // The mask is taken only when the very first record is a 00. Otherwise mask_ stays empty
        // and no form or level checks are made.
        if (!records_.empty() && records_.front()->type() == "00")
            mask_ = OzMask::parse(records_.front()->field(63, 71));
    }

    void run()
    {
        for (const RecordLine* line : records_) {
            const QByteArray type = line->type();
            if (type == "11")
                openGroup(*line);
            else if (type == "31")
                closeGroup(*line);
            else if (type == "21")
                position(*line);
        }
        // Groups still open at the end are reported innermost first, each at its 11.
        while (!open_.empty())
            notClosed();
    }

private:
    static QString shownOz(const QByteArray& oz) { return shownText(oz).trimmed(); }

    void misfit(const RecordLine& line, const QByteArray& oz, const OzMask::Misfit& misfit)
    {
        const QString text =
            QStringLiteral("OZ \"%1\" passt nicht zur OZ-Maske %2: %3").arg(shownOz(oz), QString::fromLatin1(mask_->text()), misfit.reason);
        // Mask columns 1-9 are shifted into the record: a misfit at 3-6 marks columns 5-8.
        findings_.push_back(errorAt(line, kOzFrom - 1 + misfit.from, kOzFrom - 1 + misfit.to, text, QLatin1String(rule::kOzForm)));
    }

    void twice(const RecordLine& line, const QByteArray& oz, QHash<QByteArray, int>& seen, const QString& what)
    {
        // Keys are the full nine bytes, blanks included. The first line is kept, so every repeat
        // names the first occurrence. Groups and positions use separate tables, so a group and a
        // position may share an OZ.
        const auto earlier = seen.constFind(oz);
        if (earlier == seen.cend()) {
            seen.insert(oz, line.number);
            return;
        }
        findings_.push_back(errorAt(line, kOzFrom, kOzTo,
                                    QStringLiteral("%1 \"%2\" steht schon in Zeile %3").arg(what, shownOz(oz)).arg(*earlier),
                                    QLatin1String(rule::kOzTwice)));
    }

    // Levels 1 to `below` - 1 of `oz` must each be a group open now.
    void requireOpenLevels(const RecordLine& line, const QByteArray& oz, int below)
    {
        for (int level = 1; level < below; ++level) {
            // An enclosing group is matched by its prefix at that level: under "1122PPPPI" the
            // position "01020010 " needs an open level-1 group with prefix "01" and an open
            // level-2 group with prefix "0102".
            const QByteArray prefix = mask_->prefix(oz, level);
            const bool opened = std::any_of(open_.begin(), open_.end(),
                                            [&](const OpenGroup& g) { return g.level == level && mask_->prefix(g.oz, level) == prefix; });
            // reported_ holds the prefixes already warned about, for groups and positions alike,
            // so each missing group is reported once per file.
            if (opened || reported_.contains(prefix))
                continue;
            reported_.insert(prefix);
            const QString text =
                QStringLiteral("OZ \"%1\" gehört nach der OZ-Maske zur Gruppe \"%2\" (Stufe %3), die kein Satz 11 eröffnet hat")
                    .arg(shownOz(oz), shownOz(prefix))
                    .arg(level);
            // A warning, not an error, marked over the prefix columns: a four-character level-2
            // prefix marks columns 3-6.
            findings_.push_back(
                warningAt(line, kOzFrom, kOzFrom + static_cast<int>(prefix.size()) - 1, text, QLatin1String(rule::kGroupLevelNotOpened)));
        }
    }

    void openGroup(const RecordLine& line)
    {
        const QByteArray oz = line.field(kOzFrom, kOzTo);
        int level = 0;
        if (mask_) {
            const auto fit = mask_->groupLevel(oz);
            // A misfitting group keeps level 0. It is still stacked and checked for repeats, but
            // it never matches a level in requireOpenLevels and is not popped by the level rule
            // above.
            if (const auto* bad = std::get_if<OzMask::Misfit>(&fit)) {
                misfit(line, oz, *bad);
            } else {
                level = std::get<int>(fit);
                // A group of the same or a deeper level still open was
                // never closed.
                while (!open_.empty() && open_.back().level >= level)
                    notClosed();
                // Levels 1 to level - 1 must be open groups with this OZ's prefixes.
                requireOpenLevels(line, oz, level);
            }
        }
        twice(line, oz, groupsSeen_, QStringLiteral("Gruppen-OZ"));
        open_.push_back({&line, oz, level});
    }

    void closeGroup(const RecordLine& line)
    {
        const QByteArray oz = line.field(kOzFrom, kOzTo);
        if (open_.empty()) {
            findings_.push_back(errorAt(
                line, kOzFrom, kOzTo, QStringLiteral("Satz 31 schließt die Gruppe \"%1\", es ist aber keine Gruppe offen").arg(shownOz(oz)),
                QLatin1String(rule::kCloseWithoutGroup)));
            return;
        }
        // The innermost open group whose OZ equals the closing one, byte for byte.
        const auto match = std::find_if(open_.rbegin(), open_.rend(), [&](const OpenGroup& g) { return g.oz == oz; });
        // No open group matches: the innermost one is reported and popped as if this 31 had closed
        // it.
        if (match == open_.rend()) {
            findings_.push_back(errorAt(line, kOzFrom, kOzTo,
                                        QStringLiteral("Satz 31 schließt die Gruppe \"%1\", offen ist die Gruppe \"%2\"")
                                            .arg(shownOz(oz), shownOz(open_.back().oz)),
                                        QLatin1String(rule::kCloseOtherGroup)));
            open_.pop_back();
            return;
        }
        // Groups opened inside the one closed here stay unclosed.
        const auto keep = open_.size() - static_cast<size_t>(match - open_.rbegin()) - 1;
        while (open_.size() > keep + 1)
            notClosed();
        open_.pop_back();
    }

    void position(const RecordLine& line)
    {
        const QByteArray oz = line.field(kOzFrom, kOzTo);
        if (mask_) {
            if (const auto bad = mask_->positionMisfit(oz))
                misfit(line, oz, *bad);
            else
                requireOpenLevels(line, oz, mask_->positionDepth(oz) + 1);
        }
        twice(line, oz, positionsSeen_, QStringLiteral("Positions-OZ"));
    }

    void notClosed()
    {
        // Reported at the group's 11 and then removed; each caller calls it only while the stack
        // is not empty.
        const OpenGroup& group = open_.back();
        findings_.push_back(errorAt(*group.line, kOzFrom, kOzTo,
                                    QStringLiteral("Die Gruppe \"%1\" wird mit keinem Satz 31 geschlossen").arg(shownOz(group.oz)),
                                    QLatin1String(rule::kGroupNotClosed)));
        open_.pop_back();
    }

    std::vector<const RecordLine*> records_;
    tender::Findings& findings_;
    std::optional<OzMask> mask_;
    std::vector<OpenGroup> open_;
    QHash<QByteArray, int> groupsSeen_;
    QHash<QByteArray, int> positionsSeen_;
    QSet<QByteArray> reported_;
};

} // namespace

void checkOrdinalNumbers(const RecordFile& file, tender::Findings& findings)
{
    OzWalk(file, findings).run();
}

} // namespace check
