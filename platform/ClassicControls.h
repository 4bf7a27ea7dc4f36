#pragma once
// The classic controls the program's windows are drawn with, each placed at a
// fixed pixel rectangle inside its parent.

#include <QRect>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace platform {

inline const QString kStatusHint = QStringLiteral("Version 2.14.04");
// The fixed line every status bar shows.
inline const QString kStatusText = QStringLiteral("Varnelo - GAEB 90 klassisch, GAEB 90 vollständig, GAEB DA XML");

enum class MemoEditing { ReadOnly, Editable };

// The instruction text at the top of a step: button-face background, no
// frame, not a tab stop, long lines wrapped at word boundaries.
QPlainTextEdit* makeMemo(QWidget* parent, const QRect& place, const QStringList& lines, MemoEditing editing);
QPushButton* makeButton(QWidget* parent, const QRect& place, const QString& caption);
QLabel* makeLabel(QWidget* parent, const QRect& place, const QString& text);
QLineEdit* makeEdit(QWidget* parent, const QRect& place, int maxLength = 32767);
// A panel with a lowered bevel; its children are placed relative to it.
QFrame* makePanel(QWidget* parent, const QRect& place);
// A sunken one-line text box.
QLabel* makeStaticText(QWidget* parent, const QRect& place);
// The status bar across the bottom of a window of the given client size.
QStatusBar* makeStatusBar(QWidget* parent, int clientWidth, int clientHeight);

} // namespace platform
