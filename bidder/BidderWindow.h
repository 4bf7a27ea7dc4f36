#pragma once
// "Angebot abgeben": the bidder's window. The user opens a request (through
// the dialog or by dropping it onto the window) and sees its project,
// client, number of items and format; saves the workbook to fill in and
// hands it to the desktop's program for .xlsx files ("Öffnen"); loads the
// filled workbook and sees the totals per level and the findings (a double
// click shows the finding's row in a view of the sheet); and saves the
// offer in the request's format.
//
// Files are read on a worker thread: the window stays alive and shows that
// it is reading. Everything the window asks or tells goes through
// platform::dialogs(), so tests pre-answer it.

#include "offer/FilledWorkbook.h"
#include "offer/Offer.h"
#include "offer/RequestFile.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace bidder {

// What the worker made of a request or a filled workbook.
struct RequestRead {
    std::shared_ptr<const offer::RequestFile> request;
    QString error;
};
struct WorkbookRead {
    QString path;
    std::shared_ptr<const offer::FilledWorkbook> workbook;
    std::shared_ptr<const offer::Offer> offer;
    QString error;
};

class BidderWindow : public QWidget {
    Q_OBJECT
public:
    explicit BidderWindow(QWidget* parent = nullptr);
    ~BidderWindow() override;

    // Reads the request, as dropping it onto the window does.
    void openRequest(const QString& path);
    // Reads the filled workbook and checks it against the request.
    void loadWorkbook(const QString& path);

    // How "Öffnen" hands the workbook to the desktop; tests replace it.
    void setOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }
    // The moment written into the offer; the system's by default.
    void setNow(std::function<QDateTime()> now) { now_ = std::move(now); }

    bool isReading() const { return reading_ > 0; }
    const offer::RequestFile* request() const { return request_.get(); }
    const offer::Offer* offer() const { return offer_.get(); }
    const QString& savedWorkbook() const { return savedWorkbook_; }
    const QString& savedOffer() const { return savedOffer_; }

    QLabel* summary() const { return summary_; }
    QTableWidget* totalsTable() const { return totals_; }
    QTableWidget* findingTable() const { return findings_; }
    // The view of the sheet a double click on a finding shows; null until then.
    QTableWidget* sheetView() const { return sheetView_; }

public slots:
    void chooseRequest();
    void saveWorkbook();
    void openWorkbook();
    void chooseWorkbook();
    void saveOffer();

signals:
    void requestRead();
    void workbookRead();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildLayout();
    void requestFinished();
    void workbookFinished();
    void showOffer();
    void showRow(int findingRow);
    void updateButtons();
    void busy(const QString& text, int change);

    QLineEdit* requestName_ = nullptr;
    QPushButton* chooseRequest_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* saveWorkbook_ = nullptr;
    QPushButton* openWorkbook_ = nullptr;
    QPushButton* loadWorkbook_ = nullptr;
    QLineEdit* workbookName_ = nullptr;
    QTableWidget* totals_ = nullptr;
    QTableWidget* findings_ = nullptr;
    QPushButton* saveOffer_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* sheetView_ = nullptr;

    std::shared_ptr<const offer::RequestFile> request_;
    std::shared_ptr<const offer::FilledWorkbook> workbook_;
    std::shared_ptr<const offer::Offer> offer_;
    QString workbookPath_;
    QString savedWorkbook_;
    QString savedOffer_;

    QFutureWatcher<RequestRead> requestWatcher_;
    QFutureWatcher<WorkbookRead> workbookWatcher_;
    int reading_ = 0;
    std::function<bool(const QUrl&)> opener_;
    std::function<QDateTime()> now_;
};

} // namespace bidder
