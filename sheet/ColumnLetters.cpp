/*
 * Converts between column numbers and letters in bijective base 26, where A is 1 and no digit
 * stands for zero.
 */
#include "sheet/ColumnLetters.h"

namespace sheet {

QString columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        // Example for 28: (28−1)%26 = 1 gives B, and (28−1)/26 = 1 then gives A, so the result is
        // "AB". A column of 0 or less gives an empty text.
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

int columnFromLetters(const QString& letters)
{
    constexpr int kLastColumn = 16384;
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (const QChar c : letters) {
        const QChar upper = c.toUpper();
        if (upper < u'A' || upper > u'Z')
            return 0;
        // "ab" gives 1·26 + 2 = 28.
        column = column * 26 + (upper.unicode() - u'A' + 1);
    }
    return column <= kLastColumn ? column : 0;
}

} // namespace sheet
