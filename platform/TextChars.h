#pragma once
// Texts counted and cut in characters (code points) rather than in UTF-16
// units, so that a character outside the Basic Multilingual Plane counts
// once and is never split in two.

#include <QString>
#include <QStringView>

namespace platform {

// The text with decomposed letters composed (a "u" followed by a combining
// diaeresis becomes one "ü"); texts without combining marks come back as
// they are, at no cost.
QString composed(const QString& text);

// Number of characters (code points) of the text.
qsizetype charCount(QStringView text);

// The first `count` characters of the text.
QString leftChars(const QString& text, qsizetype count);

// Every line break (CR LF, CR or LF) becomes one blank, and so does every
// other control character but the tab.
QString blankControls(const QString& text);

// Does the text hold a control character other than the tab?
bool hasControls(QStringView text);

} // namespace platform
