/*
 * Checks ordinal numbers against a breakdown of level widths and writes them as the nine places of
 * an OZ field. widenToParts walks the bill tree once and grows each level to the longest plain
 * part found at that depth. ozField lays one number's parts out right-aligned against those
 * widths. OzFieldFit repeats that check number by number and tracks how wide the levels have grown
 * so far, and ordinalLess orders numbers part by part with digit parts compared by value.
 */
#include "tender/OrdinalBreakdown.h"

#include <algorithm>

namespace tender {
namespace {

// The level of the breakdown that the part at `index` of an item's
// ordinalParts belongs to, or nullptr.
BreakdownLevel* levelOfPart(Breakdown& breakdown, int index)
{
    // The index serves both as an item's position in ordinalParts and as a group's depth in the
    // tree; anything outside levels yields nullptr, which widen ignores.
    return index >= 0 && index < int(breakdown.levels.size()) ? &breakdown.levels[size_t(index)] : nullptr;
}

bool plainPart(const QString& part);

// A part that cannot be written anyway (other characters than letters and
// digits) does not widen its level.
void widen(BreakdownLevel* level, const QString& part)
{
    // Check and length both use the trimmed part, so "1 " counts one place; an empty part passes
    // plainPart, but its length 0 widens nothing.
    if (level && plainPart(part.trimmed()))
        level->length = std::max(level->length, int(part.trimmed().size()));
}

void widenLevel(Breakdown& breakdown, const Level& level, int depth)
{
    for (const Level& child : level.levels) {
        // Only the first groupLevels() depths take group parts; a deeper child adds no width,
        // though the recursion still visits its items.
        if (depth < breakdown.groupLevels())
            widen(levelOfPart(breakdown, depth), child.ordinalPart);
        widenLevel(breakdown, child, depth + 1);
    }
    for (const Item& item : level.items) {
        // Parts that cannot be matched level by level widen nothing; ozField refuses such a number
        // anyway.
        if (item.ordinalParts.size() > qsizetype(breakdown.levels.size()))
            continue;
        for (qsizetype i = 0; i < item.ordinalParts.size(); ++i)
            widen(levelOfPart(breakdown, int(i)), item.ordinalParts[i]);
    }
}

bool anyIndex(const Level& level, qsizetype partsWithIndex)
{
    for (const Item& item : level.items) {
        // Only an item with one part for every level and a non-blank last part uses the index.
        if (item.ordinalParts.size() == partsWithIndex && !item.ordinalParts.back().trimmed().isEmpty())
            return true;
    }
    return std::any_of(level.levels.begin(), level.levels.end(), [&](const Level& child) { return anyIndex(child, partsWithIndex); });
}

bool plainPart(const QString& part)
{
    // Only ASCII digits and letters pass, so umlauts fail; an empty part passes because all_of
    // holds on an empty range.
    return std::all_of(part.begin(), part.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

} // namespace

int placesOf(const Breakdown& breakdown)
{
    int places = 0;
    // A negative length counts as zero, the same clamp ozField applies.
    for (const BreakdownLevel& level : breakdown.levels)
        places += std::max(level.length, 0);
    return places;
}

void widenToParts(Breakdown& breakdown, const Level& root)
{
    widenLevel(breakdown, root, 0);
}

bool usesIndex(const Breakdown& breakdown, const Level& root)
{
    if (!breakdown.hasIndex())
        return false;
    return anyIndex(root, qsizetype(breakdown.levels.size()));
}

QString ozField(const Breakdown& breakdown, const QStringList& parts, QString* problem)
{
    const auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return QString();
    };
    // The loop visits only as many parts as there are levels, so extra parts must be caught here.
    if (parts.size() > qsizetype(breakdown.levels.size()))
        return fail(QStringLiteral("sie hat %1 Stufen, die Gliederung %2").arg(parts.size()).arg(breakdown.levels.size()));
    QString field;
    for (size_t i = 0; i < breakdown.levels.size(); ++i) {
        const int length = std::max(breakdown.levels[i].length, 0);
        // Levels past the number's last part get an empty part and stay blank, so a group number
        // fills only its group places.
        const QString part = qsizetype(i) < parts.size() ? parts[qsizetype(i)].trimmed() : QString();
        if (!plainPart(part))
            return fail(QStringLiteral("der Teil „%1“ hat andere Zeichen als Buchstaben und Ziffern").arg(part));
        if (part.size() > length)
            return fail(QStringLiteral("der Teil „%1“ hat mehr Stellen als die %2 seiner Stufe").arg(part).arg(length));
        // Only a non-empty part that ends past place nine fails. With lengths 4,4,2 and parts
        // "1","2", the blank item level is cut to nine below; with "1","2","3" the third part
        // fails (8+2>9).
        if (!part.isEmpty() && field.size() + length > kOzPlaces)
            return fail(QStringLiteral("die Gliederung braucht mehr als %1 Stellen").arg(kOzPlaces));
        field += part.rightJustified(length, QLatin1Char(' '));
    }
    field.truncate(kOzPlaces);
    if (problem)
        problem->clear();
    // Success is always nine characters, so an empty result means failure.
    return field.leftJustified(kOzPlaces, QLatin1Char(' '));
}

// breakdown_ is a reference and must outlive this object; running_ starts at zero width.
OzFieldFit::OzFieldFit(const Breakdown& breakdown) : breakdown_(breakdown), running_(breakdown)
{
    for (BreakdownLevel& level : running_.levels)
        level.length = 0;
    tooWide_ = placesOf(breakdown) > kOzPlaces;
}

bool OzFieldFit::take(const QStringList& parts)
{
    // Every part counts by its trimmed length, plain or not; parts beyond the last level add
    // nothing.
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(running_.levels.size()); ++i) {
        int& length = running_.levels[size_t(i)].length;
        length = std::max(length, int(parts[i].trimmed().size()));
    }
    // With running lengths 3,3,3, a later first part "1000" makes 4+3+3=10 and is the number
    // reported.
    if (placesOf(running_) > kOzPlaces) {
        problem_ = QStringLiteral("mit ihr brauchen die Ordnungszahlen mehr als %1 Stellen").arg(kOzPlaces);
        return false;
    }
    // Past nine places every number fails; the one that takes them there is
    // still to come.
    if (tooWide_)
        return true;
    // ozField sets problem_ on failure and clears it on success.
    return !ozField(breakdown_, parts, &problem_).isEmpty();
}

bool ordinalLess(const QStringList& a, const QStringList& b)
{
    const auto digitsOnly = [](const QString& part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const QString x = a[i].trimmed();
        const QString y = b[i].trimmed();
        if (digitsOnly(x) && digitsOnly(y)) {
            // By value without converting: leading zeros off, then length, then digits.
            QStringView u(x);
            QStringView v(y);
            // At least one digit stays, so "000" becomes "0".
            while (u.size() > 1 && u.front() == u'0')
                u = u.mid(1);
            while (v.size() > 1 && v.front() == u'0')
                v = v.mid(1);
            // Once leading zeros are gone, more digits means a larger value: "10" after "9".
            if (u.size() != v.size())
                return u.size() < v.size();
            if (const int c = u.compare(v); c != 0)
                return c < 0;
        } else if (x != y) {
            // Text parts compare by UTF-16 code units, so "B" comes before "a".
            return x < y;
        }
    }
    // Where all shared parts are equal, the shorter number comes first; "01" and "1" leave neither
    // before the other.
    return a.size() < b.size();
}

} // namespace tender
