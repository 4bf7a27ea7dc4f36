#pragma once
// The OZ mask of record 00 (columns 63-71) and how the ordinal-number
// fields of records 11, 21 and 31 (columns 3-11) fit it. The mask gives
// every one of the nine characters of an OZ field a part: "1" to "4" the
// group levels, "P" the position number, "I" the index, "0" (or a blank)
// unused. A position fills the levels from 1 down to the level it stands
// under, usually all of them, and its number; a group of level k fills the
// levels 1 to k and leaves the rest blank. A number is right-aligned in its
// part: digits or letters, blanks only in front.

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace check {

class OzMask {
public:
    // Nothing when `mask` is no mask of the form 1…2…3…4…P…I…0… in nine
    // characters (levels optional, at least one P).
    static std::optional<OzMask> parse(const QByteArray& mask);

    const QByteArray& text() const { return text_; }
    int levelCount() const { return levelCount_; }

    // Where an OZ field breaks the mask: its characters `from` to `to`
    // (1 to 9) and why, in German.
    struct Misfit {
        int from = 0;
        int to = 0;
        QString reason;
    };
    std::optional<Misfit> positionMisfit(const QByteArray& oz) const;
    // The number of levels a position's OZ field fills from level 1 on: the
    // levels below a blank one stay blank for a position that stands
    // directly under a higher level.
    int positionDepth(const QByteArray& oz) const;
    // The level (1 to levelCount) of a group's OZ field, or why it fits none.
    std::variant<int, Misfit> groupLevel(const QByteArray& oz) const;
    // The OZ field's characters up to the end of `level`.
    QByteArray prefix(const QByteArray& oz, int level) const;
    // The OZ field as its parts joined with ".", blank parts left out:
    // "01.0010" for "010010   " under the mask "11PPPPI00".
    QString ordinalText(const QByteArray& oz) const;

private:
    enum class Kind { Level, Position, Index, Unused };
    struct Part {
        Kind kind;
        int level; // 1 to 3 for Kind::Level, else 0
        int from;  // 1 to 9
        int to;
    };

    const Part* partOf(Kind kind, int level = 0) const;
    static QString partName(const Part& part);
    static std::optional<Misfit> numberMisfit(const Part& part, const QByteArray& oz);
    static std::optional<Misfit> blankMisfit(const Part& part, const QByteArray& oz, const QString& why);

    QByteArray text_;
    std::vector<Part> parts_;
    int levelCount_ = 0;
};

} // namespace check
