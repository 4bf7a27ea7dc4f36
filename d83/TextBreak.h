#pragma once
// Breaking a text into pieces of at most a given number of characters at
// blanks, for the fields of the complete layout (group titles, short texts).

#include <QString>
#include <QStringList>

namespace d83 {

// Blanks collapsed and the text broken before the word that would not fit
// any more; a word longer than `width` is cut at `width`. Counts
// characters, not UTF-16 units. An empty or blank text gives no piece.
QStringList breakAtWords(const QString& text, int width);

// Runs of blanks (and of other white space) made one blank, ends trimmed.
QString collapseBlanks(const QString& text);

} // namespace d83
