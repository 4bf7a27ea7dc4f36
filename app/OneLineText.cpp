/*
 * oneLineText turns line breaks and control characters into blanks and folds CR LF into one blank.
 * The validator remembers the last accepted text and compares it with the cleaned input to find
 * the inserted middle part. When the limit is exceeded, it cuts only that part and leaves the kept
 * start and end as they were. keepOnOneLine lifts the field's own limit so that the validator sees
 * the whole insertion.
 */
#include "app/OneLineText.h"

#include "platform/TextChars.h"

#include <QLineEdit>

#include <algorithm>

namespace wizard {

namespace {

// The field's own limit stays out of the way; the validator counts.
constexpr int kUnlimited = 32767;

bool isLineBreakOrControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Length of the common start of `a` and `b`, never ending inside a surrogate pair.
qsizetype commonPrefix(const QString& a, const QString& b)
{
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < limit && a.at(length) == b.at(length))
        ++length;
    // Backs off one unit if the common start ends on a high surrogate, so that a surrogate pair is
    // never split between prefix and insertion.
    if (length > 0 && a.at(length - 1).isHighSurrogate())
        --length;
    return length;
}

// Length of the common end of `a` and `b` behind the first `prefix` units.
qsizetype commonSuffix(const QString& a, const QString& b, qsizetype prefix)
{
    // Subtracting the prefix keeps the suffix from overlapping it. For example, accepted "aa" and
    // cleaned "aaa" give prefix 2, limit 0 and suffix 0, so the inserted part is "a".
    const qsizetype limit = std::min(a.size(), b.size()) - prefix;
    qsizetype length = 0;
    while (length < limit && a.at(a.size() - 1 - length) == b.at(b.size() - 1 - length))
        ++length;
    if (length > 0 && a.at(a.size() - length).isLowSurrogate())
        --length;
    return length;
}

} // namespace

QString oneLineText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // For CR followed by LF, the LF is skipped and the CR alone becomes one blank.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        result += isLineBreakOrControl(c) ? QChar(u' ') : c;
    }
    return result;
}

OneLineValidator::OneLineValidator(int maxCharacters, const QString& currentText, QObject* parent)
    : QValidator(parent), maxCharacters_(maxCharacters), accepted_(currentText)
{
}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const
{
    // The text is cleaned and composed before any counting, so the limit applies to the text as
    // the records will hold it.
    const QString cleaned = platform::composed(oneLineText(input));
    QString result = cleaned;
    const qsizetype prefix = commonPrefix(accepted_, cleaned);
    const qsizetype suffix = commonSuffix(accepted_, cleaned, prefix);
    QString inserted = cleaned.mid(prefix, cleaned.size() - prefix - suffix);
    if (platform::charCount(cleaned) > maxCharacters_) {
        // For example, with a limit of 10, an accepted text of 8 characters and "WXYZ" pasted at
        // the end, cleaned has 12 characters, prefix 8 and suffix 0. kept is then 8, the insertion
        // is cut to "WX", and pos becomes 10.
        const qsizetype kept = platform::charCount(cleaned.left(prefix)) + platform::charCount(cleaned.right(suffix));
        inserted = platform::leftChars(inserted, std::max<qsizetype>(0, maxCharacters_ - kept));
        result = cleaned.left(prefix) + inserted + cleaned.right(suffix);
    }
    // The input and the cursor are touched only when the result differs from the input.
    if (result != input) {
        input = result;
        pos = int(prefix + inserted.size());
    }
    // Every call records the result, and Acceptable is always returned. Input is therefore only
    // corrected, never rejected.
    accepted_ = input;
    return Acceptable;
}

void keepOnOneLine(QLineEdit* edit, int maxCharacters)
{
    edit->setMaxLength(kUnlimited);
    edit->setValidator(new OneLineValidator(maxCharacters, edit->text(), edit));
}

} // namespace wizard
