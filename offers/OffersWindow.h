#pragma once
// "Angebote vergleichen": the desktop window of the price comparison. The
// user chooses the request, adds the bidders' offers (through the open
// dialog, several at once, or by dropping files onto the window), sees
// the offers ranked with their gross totals and the findings below, and
// saves the Preisspiegel workbook, which "Öffnen" then hands to the
// desktop's program for .xlsx files.
//
// Everything works from the keyboard: F1 opens the handbook's chapter on
// the comparison, Ctrl+O adds offers, Ctrl+S saves, Delete removes the
// selected offer, Enter on a finding shows its item; Tab goes from control
// to control, the arrow keys move within a table.
//
// Files are read on a worker thread: the window stays alive and shows that
// it is reading. Everything the window asks or tells goes through
// platform::dialogs(), so tests pre-answer it.

#include "compare/Comparison.h"

#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace offers {

// One file as the worker read it: the tender or the message why not.
struct ReadFile {
    QString path;
    std::optional<tender::Tender> tender;
    QString error;
    // What the reader found in a file it read.
    tender::Findings findings;
};

class OffersWindow : public QWidget {
    Q_OBJECT
public:
    explicit OffersWindow(QWidget* parent = nullptr);
    ~OffersWindow() override;

    // Reads the files: a request (phases 81 to 83) becomes the request, an
    // offer is added. The same as dropping them onto the window.
    void addFiles(const QStringList& paths);

    // How "Öffnen" hands the saved workbook to the desktop; tests replace it.
    void setOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }
    // The handbook page F1 opens (its chapter on the comparison is added);
    // empty: the handbook is not there, which F1 then says. By default the
    // installed handbook.
    void setHandbook(const QString& page) { handbook_ = page; }
    // The day shown as the date of the comparison; the system's by default.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    bool isReading() const { return reading_; }
    const std::optional<compare::Comparison>& comparison() const { return comparison_; }
    const QString& requestFile() const { return request_ ? request_->fileName : noFile_; }
    int offerCount() const { return int(offers_.size()); }
    const QString& savedFile() const { return saved_; }

    QTableWidget* offerTable() const { return offerTable_; }
    QTableWidget* findingTable() const { return findingTable_; }

public slots:
    void chooseRequest();
    void chooseOffers();
    void removeSelectedOffer();
    void removeAllOffers();
    void openHandbook();
    void saveWorkbook();
    void openWorkbook();

signals:
    // The files asked for are read and the tables show the result.
    void filesRead();
    // The offers or the request changed and the tables show it.
    void comparisonChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Enter on a finding, Delete on an offer.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void startReading(const QStringList& paths, bool requestOnly);
    void readingFinished();
    void recompare();
    void showTables();
    void showItem(int findingRow);
    void updateButtons();
    QString startFolder() const;
    // Whether the offers of the request chosen so far go when `path` becomes
    // the request: asked when there are any and the request is another.
    bool dropOffersForRequest(const QString& path);

    QLineEdit* requestName_ = nullptr;
    QPushButton* chooseRequest_ = nullptr;
    QTableWidget* offerTable_ = nullptr;
    QPushButton* addOffers_ = nullptr;
    QPushButton* removeOffer_ = nullptr;
    QPushButton* removeAll_ = nullptr;
    QTableWidget* findingTable_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* open_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;

    std::optional<compare::RequestInput> request_;
    std::vector<compare::OfferInput> offers_;
    std::optional<compare::Comparison> comparison_;
    QString saved_;
    QString noFile_;

    QFutureWatcher<std::vector<ReadFile>> watcher_;
    bool reading_ = false;
    bool requestOnly_ = false;
    std::function<bool(const QUrl&)> opener_;
    std::function<QDate()> today_;
    QString handbook_;
};

} // namespace offers
