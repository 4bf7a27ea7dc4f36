/*
 * Collapses blanks, then fills pieces word by word up to width characters, starting a new piece
 * before a word that would overflow.
 */
#include "d83/TextBreak.h"

#include "platform/TextChars.h"

namespace d83 {

QString collapseBlanks(const QString& text)
{
    return text.simplified();
}

QStringList breakAtWords(const QString& text, int width)
{
    QStringList pieces;
    QString line;
    for (QString word : collapseBlanks(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && platform::charCount(line) + 1 + platform::charCount(word) <= width) {
            line += QLatin1Char(' ') + word;
            continue;
        }
        if (!line.isEmpty())
            pieces << line;
        // A word longer than a piece is cut, never dropped.
        while (platform::charCount(word) > width) {
            const QString head = platform::leftChars(word, width);
            pieces << head;
            word.remove(0, head.size());
        }
        line = word;
    }
    if (!line.isEmpty())
        pieces << line;
    return pieces;
}

} // namespace d83
