#pragma once
// The drop-down list of the grid's in-place editor: a small always-on-top
// tool window that is shown without taking the focus, with incremental
// search over its entries by the letters typed in quick succession.

#include <QListWidget>

#include <functional>

class TFullGridInplaceEdit;

class TPopupListbox : public QListWidget {
    Q_OBJECT

public:
    explicit TPopupListbox(TFullGridInplaceEdit* editor);

    // Height of one entry, in pixels.
    int ItemHeight() const;
    QString SearchText() const { return FSearchText; }
    // The clock of the search, in milliseconds; replaceable for tests.
    std::function<qint64()> TickCount;

    // Incremental search: Backspace and Esc empty the search text; a
    // character typed more than 2 seconds after the previous one starts a new
    // search; the first entry beginning with the search text is selected.
    // Returns whether the key was consumed.
    bool KeyPress(QChar Key);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFullGridInplaceEdit* editor_;
    QString FSearchText;
    qint64 FSearchTickCount = 0;
};
