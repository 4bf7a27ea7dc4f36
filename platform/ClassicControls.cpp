/*
 * Creates the classic controls, each owned by its parent through Qt's parent-child tree and placed
 * by setGeometry at a fixed rectangle instead of by a layout, so callers position everything
 * themselves.
 */
#include "platform/ClassicControls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace platform {

namespace {
// Height in pixels of every status bar; with a client 300 high the bar covers rows 281 to 299.
constexpr int kStatusBarHeight = 19;
}

QPlainTextEdit* makeMemo(QWidget* parent, const QRect& place, const QStringList& lines, MemoEditing editing)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setGeometry(place);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->setReadOnly(editing == MemoEditing::ReadOnly);
    memo->setFrameShape(QFrame::NoFrame);
    // Click focus keeps the memo out of the Tab chain, and once clicked it passes Tab on instead
    // of typing a tab character.
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both scroll bars off, text beyond the rectangle is cut, so the place must fit the
    // wrapped lines.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->document()->setDocumentMargin(1);
    QPalette palette = memo->palette();
    // The text area in the button colour makes the memo look like part of the window face.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    memo->setPalette(palette);
    return memo;
}

QPushButton* makeButton(QWidget* parent, const QRect& place, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    // A focused button is pressed by Enter as well as by Space.
    button->setAutoDefault(true);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QRect& place, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const QRect& place, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    edit->setMaxLength(maxLength);
    return edit;
}

QFrame* makePanel(QWidget* parent, const QRect& place)
{
    auto* panel = new QFrame(parent);
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

QLabel* makeStaticText(QWidget* parent, const QRect& place)
{
    auto* text = new QLabel(parent);
    text->setGeometry(place);
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setLineWidth(1);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setIndent(2);
    return text;
}

QStatusBar* makeStatusBar(QWidget* parent, int clientWidth, int clientHeight)
{
    auto* bar = new QStatusBar(parent);
    bar->setGeometry(0, clientHeight - kStatusBarHeight, clientWidth, kStatusBarHeight);
    bar->setSizeGripEnabled(false);
    // Added with stretch 1, the sunken label fills the bar's width; the hint sits on both bar and
    // label so hovering anywhere shows it.
    auto* line = new QLabel(kStatusText, bar);
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->setIndent(2);
    bar->addWidget(line, 1);
    bar->setToolTip(kStatusHint);
    line->setToolTip(kStatusHint);
    return bar;
}

} // namespace platform
