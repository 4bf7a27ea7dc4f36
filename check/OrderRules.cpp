#include "check/OrderRules.h"

#include "check/RuleIds.h"

namespace check {
namespace {

constexpr int kMaxHeadRecords02 = 9;
constexpr int kMaxTitleRecords = 9;
constexpr int kMaxShortTextRecords = 9;
constexpr int kMaxLongTextRecords = 999;

bool isHeadType(const QByteArray& type)
{
    return type == "00" || type == "01" || type == "02" || type == "03" || type == "08";
}

QString typeName(const char* type)
{
    return QString::fromLatin1(type);
}

// Walks the records once; unknown record types are left to the line rules
// and skipped here.
class OrderWalk {
public:
    OrderWalk(const RecordFile& file, tender::Findings& findings) : findings_(findings)
    {
        for (const RecordLine* line : file.records()) {
            if (isKnownRecordType(line->type()))
                records_.push_back(line);
        }
    }

    void run()
    {
        if (records_.empty())
            return;
        head();
        body();
    }

private:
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
            if (count == most + 1)
                findings_.push_back(errorAt(*current(), 1, 2, tooManyText, rule::tooManyRecords(typeName(type))));
            ++at_;
        }
        return count;
    }

    void head()
    {
        expectOne("00", QStringLiteral("Satz 00 fehlt am Anfang der Datei"));
        expectOne("01", QStringLiteral("Satz 01 fehlt nach Satz 00"));
        if (expectRun("02", kMaxHeadRecords02, QStringLiteral("Mehr als neun Sätze 02")) == 0)
            missing("02", QStringLiteral("Satz 02 fehlt nach Satz 01"));
        expectOne("03", QStringLiteral("Satz 03 fehlt nach Satz 02"));
        expectOne("08", QStringLiteral("Satz 08 fehlt nach Satz 03"));
    }

    void body()
    {
        bool endSeen = false;
        while (const RecordLine* line = current()) {
            const QByteArray type = line->type();
            ++at_;
            if (type == "21") {
                position(*line);
            } else if (type == "20") {
                if (expectRun("26", kMaxLongTextRecords, QStringLiteral("Mehr als 999 Sätze 26 nach Satz 20")) == 0)
                    findings_.push_back(
                        errorAt(*line, 1, 2, QStringLiteral("Satz 20 ohne folgenden Satz 26"), rule::missingRecord(QStringLiteral("26"))));
            } else if (type == "11") {
                if (expectRun("12", kMaxTitleRecords, QStringLiteral("Mehr als neun Sätze 12 nach Satz 11")) == 0)
                    findings_.push_back(
                        errorAt(*line, 1, 2, QStringLiteral("Satz 12 fehlt nach Satz 11"), rule::missingRecord(QStringLiteral("12"))));
            } else if (type == "31") {
                // Whether a group is open is a rule of the ordinal numbers.
            } else if (type == "99") {
                endSeen = true;
                if (const RecordLine* after = current())
                    findings_.push_back(errorAt(*after, 1, 2,
                                                QStringLiteral("Satz %1 nach Satz 99, dem letzten Satz").arg(after->typeText()),
                                                QLatin1String(rule::kAfter99)));
                break;
            } else if (isHeadType(type)) {
                findings_.push_back(errorAt(*line, 1, 2, QStringLiteral("Satz %1 gehört in den Kopf der Datei").arg(line->typeText()),
                                            QLatin1String(rule::kOrder)));
            } else {
                stray(*line);
            }
        }
        if (!endSeen)
            findings_.push_back(errorAt(*records_.back(), 0, 0, QStringLiteral("Satz 99 fehlt am Ende der Datei"),
                                        rule::missingRecord(QStringLiteral("99"))));
    }

    void position(const RecordLine& line)
    {
        if (expectRun("25", kMaxShortTextRecords, QStringLiteral("Mehr als neun Sätze 25 nach Satz 21")) == 0)
            findings_.push_back(errorAt(line, 1, 2, QStringLiteral("Satz 25 fehlt nach Satz 21"), QLatin1String(rule::kMissing25)));
        expectRun("26", kMaxLongTextRecords, QStringLiteral("Mehr als 999 Sätze 26 nach Satz 21"));
    }

    // 12, 25 or 26 away from the record they belong to.
    void stray(const RecordLine& line)
    {
        const QByteArray type = line.type();
        QString text;
        if (type == "12")
            text = QStringLiteral("Satz 12 steht nicht nach Satz 11 oder 12");
        else if (type == "25")
            text = QStringLiteral("Satz 25 steht nicht nach Satz 21 oder 25");
        else
            text = QStringLiteral("Satz 26 steht nicht nach Satz 21, 25, 20 oder 26");
        findings_.push_back(errorAt(line, 1, 2, text, QLatin1String(rule::kOrder)));
    }

    std::vector<const RecordLine*> records_;
    size_t at_ = 0;
    tender::Findings& findings_;
};

} // namespace

void checkRecordOrder(const RecordFile& file, tender::Findings& findings)
{
    OrderWalk(file, findings).run();
}

} // namespace check
