/*
 * Checks the order of the records in one pass over those whose type isKnownRecordType accepts. The
 * head step skips leading contract terms and then expects 00, 01, a run of 02, 03 and a run of 04,
 * 06, 07 and 08 that must hold an 08. The body step tracks an owner record (11, 20, 21, 24, 41, 42
 * or T0) that following records must belong to. When a record arrives that belongs to no owner, it
 * closes that owner and runs the owner's own checks. The cursor and the position's state live in
 * the walk object, so each check builds a fresh OrderWalk and runs it once.
 */
#include "check/OrderRules.h"

#include "check/RuleIds.h"

#include <QStringList>

#include <algorithm>

namespace check {
namespace {

// Upper limits per run: nine 02, nine 12 after an 11, nine 25 and 999 26 after one owner. Each
// limit is reported once, at the first record beyond it.
constexpr int kMaxHeadRecords02 = 9;
constexpr int kMaxTitleRecords = 9;
constexpr int kMaxShortTextRecords = 9;
constexpr int kMaxLongTextRecords = 999;

// Record types of the head; the body reports any of them as out of place.
bool isHeadType(const QByteArray& type)
{
    return type == "00" || type == "01" || type == "02" || type == "03" || type == "04" || type == "06" || type == "07" || type == "08";
}

QString typeName(const char* type)
{
    return QString::fromLatin1(type);
}

// Walks the records once; unknown record types are left to the line rules
// and skipped here.
class OrderWalk {
public:
    // Only records of known type are kept, so an unknown record between an owner and its followers
    // neither closes the owner nor counts as a follower. offer_ is set for phase 84 only.
    OrderWalk(const RecordFile& file, int phase, tender::Findings& findings) : offer_(phase == 84), findings_(findings)
    {
        for (const RecordLine* line : file.records()) {
            if (isKnownRecordType(line->type()))
                records_.push_back(line);
        }
    }

    void run()
    {
        // An empty list ends here, which lets missing() and body() use records_.back() without a
        // check.
        if (records_.empty())
            return;
        head();
        body();
    }

private:
    // at_ indexes records_. Past the end current() is null and every currentIs() is false, so each
    // later expectation reports its record as missing at the last record.
    const RecordLine* current() const { return at_ < records_.size() ? records_[at_] : nullptr; }
    bool currentIs(const char* type) const { return current() && current()->type() == type; }
    // A missing record is reported at the record that stands in its place
    // (its type columns), or at the last record when the file ends first.
    void missing(const char* type, const QString& text)
    {
        const QString rule = rule::missingRecord(typeName(type));
        if (current())
            findings_.push_back(errorAt(*current(), 1, 2, text, rule));
        else
            findings_.push_back(errorAt(*records_.back(), 0, 0, text, rule));
    }

    void expectOne(const char* type, const QString& text)
    {
        // A record of another type is not consumed and stays for the next expectation. When 01 is
        // absent and 02 follows, 01 is reported at the 02, and that 02 still satisfies the next
        // step.
        if (currentIs(type)) {
            ++at_;
            return;
        }
        missing(type, text);
    }

    // One to `most` records of `type`; returns how many stood there.
    int expectRun(const char* type, int most, const QString& tooManyText)
    {
        int count = 0;
        while (currentIs(type)) {
            ++count;
            // Only the tenth 02 (most + 1) is reported; further ones are consumed without more
            // findings, and the whole run is consumed either way.
            if (count == most + 1)
                findings_.push_back(errorAt(*current(), 1, 2, tooManyText, rule::tooManyRecords(typeName(type))));
            ++at_;
        }
        return count;
    }

    // Contract terms (T0, T1 lines, T9) may stand before record 00.
    void contractTerms()
    {
        while (currentIs("T0") || currentIs("T1") || currentIs("T9"))
            ++at_;
    }

    void head()
    {
        contractTerms();
        expectOne("00", QStringLiteral("Satz 00 fehlt am Anfang der Datei"));
        expectOne("01", QStringLiteral("Satz 01 fehlt nach Satz 00"));
        // expectRun never reports an empty run itself, so zero 02 records become a missing-02
        // finding here.
        if (expectRun("02", kMaxHeadRecords02, QStringLiteral("Mehr als neun Sätze 02")) == 0)
            missing("02", QStringLiteral("Satz 02 fehlt nach Satz 01"));
        expectOne("03", QStringLiteral("Satz 03 fehlt nach Satz 02"));
        // Bidder (04), unit-price components (06, 07) and currency (08), in
        // this order; the currency is required.
        bool currency = false;
        // The record where the 04-08 run begins, kept so that a missing 08 is reported where the
        // run stood rather than after it.
        const RecordLine* inPlace = current();
        while (currentIs("04") || currentIs("06") || currentIs("07") || currentIs("08")) {
            // currency turns true once any 08 stands in the run.
            currency = currency || currentIs("08");
            ++at_;
        }
        if (!currency) {
            const size_t after = at_;
            // at_ is moved back for a moment so that missing() points at the first record of the
            // run, found again by its pointer in records_. When the file ended before the run, at_
            // stays at the end and the finding goes to the last record. The cursor is then put
            // back after the run.
            at_ = inPlace ? static_cast<size_t>(std::find(records_.begin(), records_.end(), inPlace) - records_.begin()) : after;
            missing("08", QStringLiteral("Satz 08 fehlt nach Satz 03"));
            at_ = after;
        }
    }

    // The records that belong to the record before them: which records
    // they may follow (directly or after others of the same group).
    static const char* ownersOf(const QByteArray& type)
    {
        if (type == "12")
            return "11";
        if (type == "25")
            return "21 24 41 42";
        if (type == "26")
            return "20 21 24 41 42";
        if (type == "22" || type == "23" || type == "24" || type == "27" || type == "30")
            return "21";
        if (type == "28" || type == "79")
            return "21 24";
        if (type == "42")
            return "41";
        if (type == "T1" || type == "T9")
            return "T0";
        // Null marks a type that follows no owner; in body() such a record closes the current
        // owner.
        return nullptr;
    }

    void body()
    {
        // Tells whether a 99 ended the loop; if none did, its absence is reported at the last
        // record with columns 0, 0.
        bool endSeen = false;
        // The record that followers belong to: 11, 20, 21, 24, 41, 42, T0.
        QByteArray owner;
        QByteArray item; // 21 of the followers, or empty
        int shortTexts = 0;
        int longTexts = 0;
        const RecordLine* ownerLine = nullptr;
        // closeOwner runs each time the current owner ends: at a record that belongs to no owner,
        // and after the loop. It reports what the owner lacked: a 12 after an 11, a 26 after a 20,
        // and for a position outside an offer a 25 or a short text with some non-blank line. item
        // outlives a 24 that takes over as owner, so the position's checks still run when the 24's
        // followers end.
        const auto closeOwner = [&]() {
            if (owner.isEmpty())
                return;
            if ((owner == "11") && shortTexts == 0)
                findings_.push_back(
                    errorAt(*ownerLine, 1, 2, QStringLiteral("Satz 12 fehlt nach Satz 11"), rule::missingRecord(QStringLiteral("12"))));
            if (owner == "20" && longTexts == 0)
                findings_.push_back(
                    errorAt(*ownerLine, 1, 2, QStringLiteral("Satz 20 ohne folgenden Satz 26"), rule::missingRecord(QStringLiteral("26"))));
            if (!item.isEmpty() && itemShortTexts_ == 0 && !offer_)
                findings_.push_back(
                    errorAt(*itemLine_, 1, 2, QStringLiteral("Satz 25 fehlt nach Satz 21"), QLatin1String(rule::kMissing25)));
            // A short text may have an empty line; a short text of empty
            // lines only is none.
            if (!item.isEmpty() && itemShortTexts_ > 0 && !itemShortFilled_)
                findings_.push_back(
                    errorAt(*firstShortText_, 3, 72, QStringLiteral("Kurztext ist leer"), QLatin1String(rule::kShortTextMissing)));
            // With owner empty, any follower that comes next is stray until a new owner opens.
            owner.clear();
            item.clear();
        };
        while (const RecordLine* line = current()) {
            const QByteArray type = line->type();
            ++at_;
            // A follower must come while one of its owners is current. Otherwise it is reported
            // and skipped without closing the current owner.
            if (const char* owners = ownersOf(type)) {
                // Example: a 28 has owners "21 24", so it fits after a 21, or after a 24 that
                // follows a 21, but not after an 11.
                const QList<QByteArray> allowed = QByteArray(owners).split(' ');
                const bool fits = allowed.contains(owner) || (type == "12" && owner == "11");
                if (!fits) {
                    stray(*line, owners);
                    continue;
                }
                // In an offer, a 25 or 26 directly under a 21 (not under a 24 after it) is
                // reported and not counted. itemShortTexts_ then stays 0, so neither short-text
                // check of closeOwner fires.
                if (offer_ && owner == "21" && (type == "25" || type == "26")) {
                    findings_.push_back(errorAt(*line, 1, 2,
                                                QStringLiteral("Satz %1 nach Satz 21: ein Angebot (Austauschphase 84) hat keine "
                                                               "Texte zu den Positionen")
                                                    .arg(line->typeText()),
                                                QLatin1String(rule::kOfferItemText)));
                    continue;
                }
                // 24 and 42 take over as owner with fresh counters, so their own 25 and 26 may
                // follow them. A second 24 or 42 in a row does not fit, because its owner list
                // names only 21 or 41.
                if (type == "24" || type == "42") {
                    owner = type;
                    shortTexts = longTexts = 0;
                    ownerLine = line;
                } else if (type == "12" || type == "25") {
                    // 12 and 25 share the shortTexts counter because they never have the same
                    // owner; the finding comes once, at the tenth.
                    if (++shortTexts == (type == "12" ? kMaxTitleRecords : kMaxShortTextRecords) + 1)
                        findings_.push_back(
                            errorAt(*line, 1, 2,
                                    type == "12" ? QStringLiteral("Mehr als neun Sätze 12 nach Satz 11")
                                                 : QStringLiteral("Mehr als neun Sätze 25 nach Satz %1").arg(QString::fromLatin1(owner)),
                                    rule::tooManyRecords(QString::fromLatin1(type))));
                    // Only 25s directly under the 21 count for the position's own short text; 25s
                    // under a following 24 count for the 24 only.
                    if (type == "25" && owner == "21") {
                        if (itemShortTexts_++ == 0)
                            firstShortText_ = line;
                        itemShortFilled_ = itemShortFilled_ || !isBlank(line->field(3, 72));
                    }
                } else if (type == "26") {
                    if (++longTexts == kMaxLongTextRecords + 1)
                        findings_.push_back(errorAt(*line, 1, 2,
                                                    QStringLiteral("Mehr als 999 Sätze 26 nach Satz %1").arg(QString::fromLatin1(owner)),
                                                    rule::tooManyRecords(QStringLiteral("26"))));
                }
                continue;
            }
            // Any record that is no follower ends the current owner before it is looked at.
            closeOwner();
            // These open a new owner; a 21 also starts a new position, which resets its short-text
            // state.
            if (type == "11" || type == "20" || type == "21" || type == "41" || type == "T0") {
                owner = type;
                ownerLine = line;
                shortTexts = longTexts = 0;
                if (type == "21") {
                    item = type;
                    itemLine_ = line;
                    itemShortTexts_ = 0;
                    itemShortFilled_ = false;
                }
            } else if (type == "99") {
                endSeen = true;
                // Only the first record after 99 is reported, since the walk stops at 99.
                if (const RecordLine* after = current())
                    findings_.push_back(errorAt(*after, 1, 2,
                                                QStringLiteral("Satz %1 nach Satz 99, dem letzten Satz").arg(after->typeText()),
                                                QLatin1String(rule::kAfter99)));
                break;
            } else if (isHeadType(type)) {
                findings_.push_back(errorAt(*line, 1, 2, QStringLiteral("Satz %1 gehört in den Kopf der Datei").arg(line->typeText()),
                                            QLatin1String(rule::kOrder)));
            }
            // 10, 31 to 35, 45 to 47 and T9 stand on their own; whether a
            // group is open is a rule of the ordinal numbers.
        }
        closeOwner();
        if (!endSeen)
            findings_.push_back(errorAt(*records_.back(), 0, 0, QStringLiteral("Satz 99 fehlt am Ende der Datei"),
                                        rule::missingRecord(QStringLiteral("99"))));
    }

    // A record away from the record it belongs to.
    void stray(const RecordLine& line, const char* owners)
    {
        // Joins the owner list into German wording: "21 24 41 42" becomes "21, 24, 41 oder 42",
        // and a single owner stands alone.
        QStringList names = QString::fromLatin1(owners).split(QLatin1Char(' '));
        const QString last = names.takeLast();
        const QString text =
            QStringLiteral("Satz %1 steht nicht nach Satz %2")
                .arg(line.typeText(), names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + last);
        findings_.push_back(errorAt(line, 1, 2, text, QLatin1String(rule::kOrder)));
    }

    // An offer: its positions carry no texts.
    bool offer_ = false;
    // State of the current 21: its line for findings, the number of its own 25s, the first of
    // them, and whether any of them had a non-blank text. It is reset at each 21.
    const RecordLine* itemLine_ = nullptr;
    int itemShortTexts_ = 0;
    const RecordLine* firstShortText_ = nullptr;
    bool itemShortFilled_ = false;
    std::vector<const RecordLine*> records_;
    // Cursor into records_, moved first by the head steps and then by the body.
    size_t at_ = 0;
    tender::Findings& findings_;
};

} // namespace

// Phase 84 makes the walk treat the file as an offer; any other phase is checked as a request.
void checkRecordOrder(const RecordFile& file, tender::Findings& findings, int phase)
{
    OrderWalk(file, phase, findings).run();
}

} // namespace check
