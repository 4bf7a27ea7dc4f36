/*
 * Parses a nine-character OZ mask into runs of equal characters, each run a part with its columns
 * and its kind: group level, position number, index or unused. Every check cuts the OZ field with
 * slice(), so a shorter field counts as padded with blanks. A position must fill the levels from 1
 * down to its depth, plus its number. A group must fill the levels 1 to its level and nothing
 * after them. In both cases the first part that breaks the rule, in part order, gives the Misfit.
 */
#include "check/OzMask.h"

#include "platform/CodePage.h"

#include <QRegularExpression>
#include <QStringList>

namespace check {
namespace {

constexpr int kOzWidth = 9;

// Characters from `from` to `to`, 1-based and inclusive, padded with blanks to that width:
// slice("0100", 3, 6) gives "00" and two blanks.
QByteArray slice(const QByteArray& oz, int from, int to)
{
    QByteArray part = oz.mid(from - 1, to - from + 1);
    part.append(to - from + 1 - part.size(), ' ');
    return part;
}

// ASCII digits and letters only; no byte above 127 is a number character.
bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Bytes of the file are shown in messages decoded as code page 850.
QString shown(const QByteArray& bytes)
{
    return platform::decode(platform::CodePage::Cp850, bytes);
}

} // namespace

std::optional<OzMask> OzMask::parse(const QByteArray& mask)
{
    // Up to four levels, the position number, an index, then unused
    // places, which some programs fill with blanks instead of "0".
    static const QRegularExpression form(QStringLiteral("^(1+(2+(3+(4+)?)?)?)?P+I*[0 ]*$"));
    // The regex fixes the order of the parts, so the level runs are contiguous and ascending. A
    // mask that does not match, or has another length, yields nothing.
    if (mask.size() != kOzWidth || !form.match(QString::fromLatin1(mask)).hasMatch())
        return std::nullopt;
    OzMask result;
    result.text_ = mask;
    int from = 1;
    // Each run of equal characters becomes one part: "11PPPPI00" gives level 1 at 1-2, the
    // position at 3-6, the index at 7 and an unused part at 8-9. A trailing mix of "0" and blanks
    // gives several unused parts.
    while (from <= kOzWidth) {
        const char c = mask[from - 1];
        int to = from;
        while (to < kOzWidth && mask[to] == c)
            ++to;
        Part part{Kind::Unused, 0, from, to};
        if (c >= '1' && c <= '4') {
            part.kind = Kind::Level;
            part.level = c - '0';
            // The regex orders the level runs, so the last one seen is the highest, and
            // levelCount_ ends as the number of levels.
            result.levelCount_ = part.level;
        } else if (c == 'P') {
            part.kind = Kind::Position;
        } else if (c == 'I') {
            part.kind = Kind::Index;
        }
        result.parts_.push_back(part);
        from = to + 1;
    }
    return result;
}

QString OzMask::ordinalText(const QByteArray& oz) const
{
    QStringList parts;
    for (const Part& part : parts_) {
        // Unused parts and blank parts are left out, so the index appears only when it is filled:
        // "010010A  " under "11PPPPI00" gives "01.0010.A".
        const QByteArray number = slice(oz, part.from, part.to).trimmed();
        if (part.kind != Kind::Unused && !number.isEmpty())
            parts << shown(number);
    }
    return parts.join(QLatin1Char('.'));
}

const OzMask::Part* OzMask::partOf(Kind kind, int level) const
{
    for (const Part& part : parts_) {
        if (part.kind == kind && part.level == level)
            return &part;
    }
    return nullptr;
}

QString OzMask::partName(const Part& part)
{
    switch (part.kind) {
    case Kind::Level:
        return QStringLiteral("Stufe %1").arg(part.level);
    case Kind::Position:
        return QStringLiteral("Positionsnummer");
    case Kind::Index:
        return QStringLiteral("Index");
    case Kind::Unused:
        break;
    }
    return QStringLiteral("ungenutzte Stelle");
}

std::optional<OzMask::Misfit> OzMask::numberMisfit(const Part& part, const QByteArray& oz)
{
    const QByteArray value = slice(oz, part.from, part.to);
    // Leading blanks are allowed. From the first non-blank on, every character must be a digit or
    // letter, so "  12" fits and "1 2 " does not.
    qsizetype first = 0;
    while (first < value.size() && value[first] == ' ')
        ++first;
    if (first == value.size())
        return Misfit{part.from, part.to, QStringLiteral("%1 fehlt").arg(partName(part))};
    for (qsizetype i = first; i < value.size(); ++i) {
        if (!isNumberCharacter(value[i]))
            return Misfit{
                part.from, part.to,
                QStringLiteral("%1 \"%2\" ist keine rechtsbündige Nummer aus Ziffern oder Buchstaben").arg(partName(part), shown(value))};
    }
    return std::nullopt;
}

std::optional<OzMask::Misfit> OzMask::blankMisfit(const Part& part, const QByteArray& oz, const QString& why)
{
    const QByteArray value = slice(oz, part.from, part.to);
    // A part fits only when it is wholly blank; the message quotes its content trimmed.
    if (value.count(' ') == value.size())
        return std::nullopt;
    return Misfit{part.from, part.to, QStringLiteral("%1, hier steht \"%2\"").arg(why, shown(value).trimmed())};
}

int OzMask::positionDepth(const QByteArray& oz) const
{
    int depth = 0;
    // Counts the filled levels from 1 on and stops at the first blank one: under "1122PPPPI" the
    // field "01  0010 " has depth 1, since level 2 is blank. partOf finds each level because parse
    // leaves levels 1 to levelCount_ without gaps.
    while (depth < levelCount_) {
        const Part* part = partOf(Kind::Level, depth + 1);
        if (slice(oz, part->from, part->to).count(' ') == part->to - part->from + 1)
            break;
        ++depth;
    }
    return depth;
}

std::optional<OzMask::Misfit> OzMask::positionMisfit(const QByteArray& oz) const
{
    // A position may stand directly under a higher level: its number then
    // leaves the deeper levels blank, and belongs to the deepest level it
    // fills.
    const int depth = positionDepth(oz);
    for (const Part& part : parts_) {
        std::optional<Misfit> misfit;
        // Levels deeper than the depth: when nothing is filled, level 1 must still be a number,
        // which reports it as missing. Every other deeper level must be blank, so a level filled
        // after a blank one is reported.
        if (part.kind == Kind::Level && part.level > depth) {
            if (depth == 0 && part.level == 1)
                misfit = numberMisfit(part, oz);
            else
                misfit =
                    blankMisfit(part, oz, QStringLiteral("%1 ist gefüllt, obwohl Stufe %2 leer ist").arg(partName(part)).arg(depth + 1));
        } else if (part.kind == Kind::Level || part.kind == Kind::Position) {
            misfit = numberMisfit(part, oz);
        } else if (part.kind == Kind::Index) {
            // Only the first character of the index part is checked, and a blank there is allowed.
            const char c = slice(oz, part.from, part.to)[0];
            if (c != ' ' && !isNumberCharacter(c))
                misfit = Misfit{part.from, part.to,
                                QStringLiteral("Index \"%1\" ist weder leer noch Ziffer oder Buchstabe").arg(shown(QByteArray(1, c)))};
        } else {
            misfit = blankMisfit(part, oz, QStringLiteral("Stellen %1-%2 sind nach der Maske leer").arg(part.from).arg(part.to));
        }
        // The first misfit in part order is returned.
        if (misfit)
            return misfit;
    }
    return std::nullopt;
}

std::variant<int, OzMask::Misfit> OzMask::groupLevel(const QByteArray& oz) const
{
    if (levelCount_ == 0)
        return Misfit{1, kOzWidth, QStringLiteral("die Maske hat keine Gruppenstufen")};
    // The level is the last one filled; every level before it must be a
    // number and everything after it blank.
    int level = 0;
    // level is the highest filled level, whatever lies before it. "  02     " under "1122PPPPI"
    // gives 2, and the loop below then reports level 1 as missing.
    for (int k = 1; k <= levelCount_; ++k) {
        const Part* part = partOf(Kind::Level, k);
        if (slice(oz, part->from, part->to).count(' ') != part->to - part->from + 1)
            level = k;
    }
    // All levels are blank: the finding spans from column 1 to the end of the last level.
    if (level == 0)
        return Misfit{1, partOf(Kind::Level, levelCount_)->to, QStringLiteral("Stufe 1 fehlt")};
    for (const Part& part : parts_) {
        if (part.kind == Kind::Level && part.level <= level) {
            if (auto misfit = numberMisfit(part, oz))
                return *misfit;
            continue;
        }
        // Deeper levels, the position number, the index and unused places must all be blank in a
        // group.
        const QString why = part.kind == Kind::Unused
                                ? QStringLiteral("Stellen %1-%2 sind nach der Maske leer").arg(part.from).arg(part.to)
                                : QStringLiteral("%1 muss in einer Gruppe der Stufe %2 leer sein").arg(partName(part)).arg(level);
        if (auto misfit = blankMisfit(part, oz, why))
            return *misfit;
    }
    return level;
}

QByteArray OzMask::prefix(const QByteArray& oz, int level) const
{
    const Part* part = partOf(Kind::Level, level);
    // Empty for a level the mask lacks. Groups are matched to each other by comparing these
    // prefixes.
    return part ? slice(oz, 1, part->to) : QByteArray();
}

} // namespace check
