/*
 * Lets the user rank bidders' offers against their request in one window. Files come from the two
 * file dialogs or from a drop. readFiles reads them on a worker thread, and readingFinished sorts
 * them: a request-phase file becomes request_, while offer files are added to offers_ or replace
 * the offer read from the same file. Every change to request_ or offers_ ends in recompare, which
 * rebuilds comparison_, forgets the saved workbook and refills both tables through showTables.
 * While reading_ is set, a second read is refused and updateButtons disables every action; saving
 * needs a comparison, and opening needs a workbook saved since the last recompare.
 */
#include "offers/OffersWindow.h"

#include "compare/OfferFiles.h"
#include "compare/PriceWorkbook.h"
#include "gaeb/GaebFile.h"
#include "platform/Clock.h"
#include "platform/CountText.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Handbook.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#ifndef VARNELO_SOURCE_HANDBOOK
#define VARNELO_SOURCE_HANDBOOK ""
#endif

namespace offers {
namespace {

// The window's size at first, where the screen leaves room for it.
constexpr int kStartWidth = 900;
// buildLayout caps this at nine tenths of the available screen, then raises it to the layout's
// minimum size hint.
constexpr int kStartHeight = 600;
// The handbook's chapter on the comparison.
const char kHandbookChapter[] = "preisspiegel";

// The request dialog also offers .d81 and .x81; whether a chosen file is accepted as a request is
// decided by its phase in readingFinished, not by its extension.
const char kRequestFilter[] = "GAEB-Anfragen (*.d83 *.x83 *.d81 *.x81);;Alle Dateien (*)";
const char kOfferFilter[] = "GAEB-Angebote (*.d84 *.x84);;Alle Dateien (*)";
const char kWorkbookFilter[] = "Excel-Arbeitsmappen (*.xlsx)";

// Runs on the worker thread started in startReading and touches no widget. Each path yields
// exactly one ReadFile, in the order given: either a tender with the reader's findings or an error
// text. One unreadable file therefore does not stop the others from being read.
std::vector<ReadFile> readFiles(const QStringList& paths)
{
    std::vector<ReadFile> read;
    for (const QString& path : paths) {
        ReadFile file{path, std::nullopt, QString(), {}};
        try {
            // Read as varnelo-compare reads: a pipe or a device is refused
            // at once instead of holding the reading thread.
            gaeb::ReadResult result = compare::readGaebFile(path);
            file.tender = std::move(result.tender);
            file.findings = std::move(result.findings);
        } catch (const platform::Error& e) {
            file.error = e.text();
        } catch (const std::exception& e) {
            file.error = platform::describe(e);
        }
        read.push_back(std::move(file));
    }
    return read;
}

// Every table is read-only with whole-row single selection; showTables fills the rows, and the
// stretched last column takes up the remaining width.
QTableWidget* makeTable(const QStringList& headings, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    // Tab goes on to the next control; the arrow keys move between cells.
    table->setTabKeyNavigation(false);
    // However many rows and wide columns, the table scrolls; the window
    // does not grow.
    table->setMinimumSize(0, 0);
    return table;
}

// The table takes ownership of the item once it is passed to setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// Formats the amount through compare::formatMoney and appends a euro sign; used for sums and
// prices in the offer table and the item message.
QString money(compare::Decimal amount)
{
    return compare::formatMoney(amount) + QStringLiteral(" €");
}

} // namespace

OffersWindow::OffersWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Angebote vergleichen"));
    setAcceptDrops(true);
    // The date and the URL opener are held as callables: saveWorkbook stamps the workbook with
    // today_(), and openHandbook and openWorkbook launch through opener_.
    today_ = [] { return platform::systemClock().today(); };
    opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    handbook_ = platform::handbookPage(QCoreApplication::applicationDirPath(), QStringLiteral(VARNELO_SOURCE_HANDBOOK));
    buildLayout();
    // Connected before any read can start, so every finished read reaches readingFinished.
    connect(&watcher_, &QFutureWatcher<std::vector<ReadFile>>::finished, this, &OffersWindow::readingFinished);
    // With nothing read yet, this leaves only the request and add buttons enabled.
    updateButtons();
}

OffersWindow::~OffersWindow()
{
    // Blocks until a running readFiles task ends, so the window is not torn down while the worker
    // is still reading.
    watcher_.waitForFinished();
}

void OffersWindow::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* requestRow = new QHBoxLayout;
    requestRow->addWidget(new QLabel(QStringLiteral("Anfrage:"), this));
    requestName_ = new QLineEdit(this);
    requestName_->setReadOnly(true);
    requestName_->setPlaceholderText(QStringLiteral("Bitte die Anfrage (.d83, .x83) wählen"));
    requestRow->addWidget(requestName_, 1);
    chooseRequest_ = new QPushButton(QStringLiteral("&Anfrage wählen…"), this);
    requestRow->addWidget(chooseRequest_);
    layout->addLayout(requestRow);

    layout->addWidget(new QLabel(QStringLiteral("Angebote (auch durch Ziehen der Dateien in dieses Fenster):"), this));
    offerTable_ = makeTable({QStringLiteral("Rang"), QStringLiteral("Bieter"), QStringLiteral("Summe brutto"), QStringLiteral("Befunde"),
                             QStringLiteral("Datei")},
                            this);
    // Both tables get stretch 2, so extra height is shared between them evenly.
    layout->addWidget(offerTable_, 2);
    auto* offerButtons = new QHBoxLayout;
    addOffers_ = new QPushButton(QStringLiteral("Angebote &hinzufügen…"), this);
    removeOffer_ = new QPushButton(QStringLiteral("Angebot &entfernen"), this);
    removeAll_ = new QPushButton(QStringLiteral("A&lle entfernen"), this);
    addOffers_->setToolTip(QStringLiteral("Strg+O"));
    removeOffer_->setToolTip(QStringLiteral("Entf"));
    offerButtons->addWidget(addOffers_);
    offerButtons->addWidget(removeOffer_);
    offerButtons->addWidget(removeAll_);
    offerButtons->addStretch(1);
    layout->addLayout(offerButtons);

    layout->addWidget(new QLabel(QStringLiteral("Befunde (Doppelklick oder Eingabetaste zeigt die Position):"), this));
    findingTable_ = makeTable({QStringLiteral("Bieter"), QStringLiteral("OZ"), QStringLiteral("Befund")}, this);
    layout->addWidget(findingTable_, 2);

    auto* bottom = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    // A range of 0 to 0 shows a busy indicator, since readFiles reports no progress.
    progress_->setRange(0, 0);
    progress_->setVisible(false);
    status_ = new QLabel(this);
    // A long file name in the status line is cut, never widens the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    save_ = new QPushButton(QStringLiteral("Preisspiegel &speichern…"), this);
    save_->setToolTip(QStringLiteral("Strg+S"));
    open_ = new QPushButton(QStringLiteral("Ö&ffnen"), this);
    bottom->addWidget(save_);
    bottom->addWidget(open_);
    layout->addLayout(bottom);

    connect(chooseRequest_, &QPushButton::clicked, this, &OffersWindow::chooseRequest);
    connect(addOffers_, &QPushButton::clicked, this, &OffersWindow::chooseOffers);
    connect(removeOffer_, &QPushButton::clicked, this, &OffersWindow::removeSelectedOffer);
    connect(removeAll_, &QPushButton::clicked, this, &OffersWindow::removeAllOffers);
    connect(save_, &QPushButton::clicked, this, &OffersWindow::saveWorkbook);
    connect(open_, &QPushButton::clicked, this, &OffersWindow::openWorkbook);
    connect(offerTable_, &QTableWidget::itemSelectionChanged, this, &OffersWindow::updateButtons);
    // The row number is the index into comparison_->findings, because showTables adds the findings
    // in that order.
    connect(findingTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { showItem(row); });
    // The filter adds Delete on the offer table and Enter on the finding table; see eventFilter.
    offerTable_->installEventFilter(this);
    findingTable_->installEventFilter(this);

    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &OffersWindow::openHandbook);
    // The shortcuts check their button's state, so they are blocked during a read just as the
    // buttons are.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, this, [this] {
        if (addOffers_->isEnabled())
            chooseOffers();
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this, [this] {
        if (save_->isEnabled())
            saveWorkbook();
    });

    // Tab runs through the window in reading order: the request button, the offers with their
    // buttons, the findings, then save and open.
    setTabOrder(chooseRequest_, offerTable_);
    setTabOrder(offerTable_, addOffers_);
    setTabOrder(addOffers_, removeOffer_);
    setTabOrder(removeOffer_, removeAll_);
    setTabOrder(removeAll_, findingTable_);
    setTabOrder(findingTable_, save_);
    setTabOrder(save_, open_);
    // The request's name is read-only: Tab passes it by.
    requestName_->setFocusPolicy(Qt::ClickFocus);

    // Never larger than the screen leaves room for (an 800 x 600 screen
    // included).
    QSize start(kStartWidth, kStartHeight);
    // Example: an available area of 800 x 600 bounds the start size to 720 x 540, while on 1920 x
    // 1040 the 900 x 600 stays. minimumSizeHint can then raise the size again, so the layout is
    // never squeezed.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        start = start.boundedTo(QSize(room.width() * 9 / 10, room.height() * 9 / 10));
    }
    resize(start.expandedTo(minimumSizeHint()));
}

bool OffersWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == offerTable_ || watched == findingTable_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys, or keys from the keypad, are taken; Shift+Delete or Ctrl+Enter go
        // on to the table as usual.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (watched == findingTable_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                showItem(findingTable_->currentRow());
                // Returning true consumes the key, so the table does not also act on it.
                return true;
            }
            if (watched == offerTable_ && key->key() == Qt::Key_Delete) {
                removeSelectedOffer();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OffersWindow::openHandbook()
{
    // handbookPage gave no page; the message names where the installed handbook was expected.
    if (handbook_.isEmpty()) {
        platform::dialogs().showMessage(QStringLiteral("Das Handbuch ist nicht installiert.\n\nErwartet wurde es unter %1.")
                                            .arg(platform::installedHandbookPage(QCoreApplication::applicationDirPath())));
        return;
    }
    // A false return from opener_ means no browser could be started; the user then gets the page's
    // address to open by hand.
    if (!opener_(platform::handbookChapter(handbook_, QString::fromLatin1(kHandbookChapter))))
        platform::dialogs().showMessage(QStringLiteral("Es kann kein Browser gestartet werden.\n\n"
                                                       "Öffnen Sie bitte %1 selbst in einem Browser.")
                                            .arg(handbook_));
}

// Dialogs start in the request's folder, else in the folder of the most recently added offer, else
// in the home folder; fileName holds the path as it was read.
QString OffersWindow::startFolder() const
{
    if (request_)
        return QFileInfo(request_->fileName).absolutePath();
    if (!offers_.empty())
        return QFileInfo(offers_.back().fileName).absolutePath();
    return QDir::homePath();
}

// true makes readingFinished reject any chosen file that is not a request.
void OffersWindow::chooseRequest()
{
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Anfrage wählen");
    ask.filter = QString::fromUtf8(kRequestFilter);
    ask.directory = startFolder();
    if (const std::optional<QString> file = platform::dialogs().openFile(ask))
        startReading({*file}, true);
}

void OffersWindow::chooseOffers()
{
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Angebote hinzufügen");
    ask.filter = QString::fromUtf8(kOfferFilter);
    ask.directory = startFolder();
    const QStringList files = platform::dialogs().openFiles(ask);
    if (!files.isEmpty())
        startReading(files, false);
}

// Used by dropEvent; dropped files may be a request or offers, and are sorted by phase once read.
void OffersWindow::addFiles(const QStringList& paths)
{
    if (!paths.isEmpty())
        startReading(paths, false);
}

void OffersWindow::startReading(const QStringList& paths, bool requestOnly)
{
    // A call during a running read is dropped without notice, so the buttons, shortcuts and drop
    // handlers stay consistent with the one read in progress.
    if (reading_)
        return;
    reading_ = true;
    // Kept for readingFinished, which runs only after the worker is done.
    requestOnly_ = requestOnly;
    status_->setText(paths.size() == 1 ? QStringLiteral("Lese %1 …").arg(QFileInfo(paths.front()).fileName())
                                       : QStringLiteral("Lese %1 Dateien …").arg(platform::countText(paths.size())));
    progress_->setVisible(true);
    updateButtons();
    // QtConcurrent::run copies the path list into the task; the watcher, living on the GUI thread,
    // delivers finished there.
    watcher_.setFuture(QtConcurrent::run(readFiles, paths));
}

void OffersWindow::readingFinished()
{
    // The reading flag is cleared first, so the recompare and dialogs below see the window as
    // idle.
    const std::vector<ReadFile> read = watcher_.result();
    reading_ = false;
    progress_->setVisible(false);
    status_->clear();
    // A new request with offers of the one before: the user says whether
    // they go, before they are compared with a tender they were not made for.
    for (const ReadFile& file : read) {
        // Only the first successfully read request-phase file is asked about. The question must
        // come before the second loop replaces request_, since dropOffersForRequest compares
        // against the current request.
        if (file.tender && compare::notARequestText(file.path, file.tender->header.phase).isEmpty()) {
            if (dropOffersForRequest(file.path))
                offers_.clear();
            break;
        }
    }
    QStringList errors;
    for (const ReadFile& file : read) {
        if (!file.tender) {
            errors << file.error;
            continue;
        }
        const int phase = file.tender->header.phase;
        const QString notARequest = compare::notARequestText(file.path, phase);
        const QString notAnOffer = compare::notAnOfferText(file.path, phase);
        // A request-only read rejects offers and anything else that is not a request. Otherwise a
        // request file becomes the request, and if several requests are read together the last one
        // wins.
        if (requestOnly_ && !notARequest.isEmpty()) {
            errors << notARequest;
        } else if (notARequest.isEmpty()) {
            request_ = compare::RequestInput{file.path, *file.tender};
        } else if (!notAnOffer.isEmpty()) {
            // A side offer (85), an award (86) or any other phase is no offer.
            errors << notAnOffer;
        } else {
            // Offers are matched by canonical path, so reading the same file again, under any
            // spelling of its path, replaces its earlier offer instead of adding it twice.
            const auto same = std::find_if(offers_.begin(), offers_.end(), [&](const compare::OfferInput& offer) {
                return QFileInfo(offer.fileName).canonicalFilePath() == QFileInfo(file.path).canonicalFilePath();
            });
            compare::OfferInput offer{file.path, *file.tender, file.findings};
            if (same != offers_.end())
                *same = std::move(offer);
            else
                offers_.push_back(std::move(offer));
        }
    }
    // recompare may show its own error dialog first; the reading errors follow it.
    recompare();
    if (!errors.isEmpty())
        platform::dialogs().showError(errors.join(QStringLiteral("\n\n")));
    // Emitted after every read, even one that added nothing.
    emit filesRead();
}

bool OffersWindow::dropOffersForRequest(const QString& path)
{
    // No question is asked when there is nothing to lose or when the same request file is read
    // again.
    if (!request_ || offers_.empty())
        return false;
    const QFileInfo now(request_->fileName);
    const QFileInfo next(path);
    if (now.canonicalFilePath() == next.canonicalFilePath())
        return false;
    const QString count = platform::countOf(qint64(offers_.size()), QStringLiteral("Angebot"), QStringLiteral("Angebote"));
    // Yes removes the offers; No keeps them for comparison with the new request.
    return platform::dialogs().confirm(QStringLiteral("Die Anfrage ist jetzt „%1“ statt „%2“.\n\n"
                                                      "Angebote der bisherigen Anfrage entfernen?\n\n"
                                                      "Ja: %3 entfernen. Nein: mit der neuen Anfrage vergleichen.")
                                           .arg(next.fileName(), now.fileName(), count));
}

void OffersWindow::recompare()
{
    // Cleared up front, so Save and Open never act on the comparison or workbook of an earlier
    // state.
    comparison_.reset();
    saved_.clear();
    QStringList errors;
    // A comparison needs both a request and at least one offer; otherwise the tables show the
    // offers unranked.
    if (request_ && !offers_.empty()) {
        try {
            comparison_ = compare::compareOffers(*request_, offers_);
        } catch (const platform::Error&) {
            // Find what cannot be compared: an empty request, or offers for
            // another tender, which are taken out again.
            std::vector<compare::OfferInput> fitting;
            // Each offer is compared alone. Those that succeed are kept; those that fail
            // contribute their error text and leave offers_.
            for (const compare::OfferInput& offer : offers_) {
                try {
                    compare::compareOffers(*request_, {offer});
                    fitting.push_back(offer);
                } catch (const platform::Error& e) {
                    errors << e.text();
                    // With an itemless request every offer fails the same way, so the search stops
                    // at the first failure if no offer has fitted yet.
                    if (fitting.empty() && request_->tender.boq.itemCount() == 0)
                        break;
                }
            }
            // An itemless request is dropped while the offers stay; otherwise only the fitting
            // offers remain and are compared together.
            if (request_->tender.boq.itemCount() == 0) {
                request_.reset();
            } else {
                offers_ = std::move(fitting);
                if (!offers_.empty())
                    comparison_ = compare::compareOffers(*request_, offers_);
            }
        }
    }
    showTables();
    updateButtons();
    if (!errors.isEmpty())
        platform::dialogs().showError(errors.join(QStringLiteral("\n\n")));
    emit comparisonChanged();
}

void OffersWindow::showTables()
{
    requestName_->setText(request_ ? QDir::toNativeSeparators(request_->fileName) : QString());
    offerTable_->setRowCount(0);
    findingTable_->setRowCount(0);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    if (comparison_) {
        // Rows follow the ranking, while column 0 keeps the offer's index, which
        // removeSelectedOffer reads back to find the offer to remove.
        for (int index : comparison_->rankOrder) {
            const compare::OfferResult& offer = comparison_->offers[size_t(index)];
            const int row = offerTable_->rowCount();
            offerTable_->insertRow(row);
            offerTable_->setItem(
                row, 0, cell(offer.incomplete ? QStringLiteral("%1 (unvollständig)").arg(offer.rank) : QString::number(offer.rank)));
            offerTable_->setItem(row, 1, cell(offer.bidder));
            offerTable_->setItem(row, 2, cell(money(offer.gross), right));
            offerTable_->setItem(row, 3, cell(platform::countText(offer.findingCount), right));
            offerTable_->setItem(row, 4, cell(QFileInfo(offer.fileName).fileName()));
            offerTable_->item(row, 0)->setData(Qt::UserRole, index);
        }
        for (const compare::Finding& finding : comparison_->findings) {
            const int row = findingTable_->rowCount();
            findingTable_->insertRow(row);
            findingTable_->setItem(row, 0, cell(finding.bidder));
            findingTable_->setItem(row, 1, cell(finding.ordinal));
            findingTable_->setItem(row, 2, cell(finding.text));
        }
    } else {
        // Without a request: the offers as read, not yet ranked.
        for (size_t index = 0; index < offers_.size(); ++index) {
            const int row = offerTable_->rowCount();
            offerTable_->insertRow(row);
            // The bidder's name with its white space simplified is shown; without one, the file
            // name is used.
            const QString name = offers_[index].tender.header.bidder.name.simplified();
            offerTable_->setItem(row, 0, cell(QString()));
            offerTable_->setItem(row, 1, cell(name.isEmpty() ? QFileInfo(offers_[index].fileName).fileName() : name));
            offerTable_->setItem(row, 2, cell(QString()));
            offerTable_->setItem(row, 3, cell(QString()));
            offerTable_->setItem(row, 4, cell(QFileInfo(offers_[index].fileName).fileName()));
            offerTable_->item(row, 0)->setData(Qt::UserRole, int(index));
        }
    }
    offerTable_->resizeColumnsToContents();
    findingTable_->resizeColumnsToContents();
    // Otherwise the status line keeps whatever it last showed, such as the last save.
    if (!comparison_ && request_ && offers_.empty())
        status_->setText(QStringLiteral("Bitte Angebote hinzufügen."));
    else if (!request_ && !offers_.empty())
        status_->setText(QStringLiteral("Bitte die Anfrage wählen."));
}

void OffersWindow::removeSelectedOffer()
{
    const QList<QTableWidgetItem*> selected = offerTable_->selectedItems();
    if (selected.isEmpty() || reading_)
        return;
    // Any selected cell leads to column 0 of its row, where showTables stored the index.
    const QTableWidgetItem* first = offerTable_->item(selected.front()->row(), 0);
    const int index = first->data(Qt::UserRole).toInt();
    // An index that no longer fits offers_ removes nothing.
    if (index < 0 || index >= int(offers_.size()))
        return;
    offers_.erase(offers_.begin() + index);
    recompare();
}

void OffersWindow::removeAllOffers()
{
    if (offers_.empty() || reading_)
        return;
    offers_.clear();
    recompare();
}

void OffersWindow::showItem(int findingRow)
{
    // Guarded, since Enter can arrive with no current row (-1).
    if (!comparison_ || findingRow < 0 || findingRow >= int(comparison_->findings.size()))
        return;
    const compare::Finding& finding = comparison_->findings[size_t(findingRow)];
    QString text = QStringLiteral("%1\nOZ %2: %3").arg(finding.bidder, finding.ordinal, finding.text);
    // The detailed text needs an item with the finding's ordinal; a finding without an ordinal or
    // a matching item shows only bidder, ordinal and text.
    for (const compare::ComparedItem& item : comparison_->items) {
        if (item.ordinal != finding.ordinal || finding.ordinal.isEmpty())
            continue;
        text =
            QStringLiteral("OZ %1: %2\nMenge laut Anfrage: %3 %4\n")
                .arg(item.ordinal, item.shortText, item.quantity ? compare::formatNumber(*item.quantity) : QStringLiteral("–"), item.unit);
        // finding.offer indexes the item's prices; an offer without a unit price is shown as ohne
        // Preis.
        const compare::ItemPrice& price = item.prices[size_t(finding.offer)];
        text += price.unitPrice ? QStringLiteral("%1: EP %2, GP %3\n").arg(finding.bidder, money(*price.unitPrice), money(price.total))
                                : QStringLiteral("%1: ohne Preis\n").arg(finding.bidder);
        text += QStringLiteral("\nBefund: %1").arg(finding.text);
        break;
    }
    platform::dialogs().showMessage(text);
}

void OffersWindow::saveWorkbook()
{
    // comparison_ is only set while request_ is set, so request_ is present below.
    if (!comparison_ || reading_)
        return;
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Preisspiegel speichern");
    ask.filter = QString::fromUtf8(kWorkbookFilter);
    const QFileInfo request(request_->fileName);
    // The suggestion is a full path: a request C:/Bau/Los1.x83 gives C:/Bau/Los1-Preisspiegel.xlsx
    // in the same folder.
    ask.directory = request.dir().filePath(request.completeBaseName() + QStringLiteral("-Preisspiegel.xlsx"));
    ask.defaultSuffix = QStringLiteral("xlsx");
    const std::optional<QString> target = platform::dialogs().saveFile(ask);
    if (!target)
        return;
    try {
        // Only a successful save sets saved_, which enables Open; on failure the earlier saved_
        // stays and the error text is shown.
        compare::savePriceWorkbook(*comparison_, today_(), *target);
        saved_ = *target;
        status_->setText(QStringLiteral("Gespeichert: %1").arg(QDir::toNativeSeparators(*target)));
    } catch (const platform::Error& e) {
        platform::dialogs().showError(e.text());
    }
    updateButtons();
}

void OffersWindow::openWorkbook()
{
    if (saved_.isEmpty())
        return;
    // A false result means no program is set up to open .xlsx files.
    if (!opener_(QUrl::fromLocalFile(saved_)))
        platform::dialogs().showError(
            QStringLiteral("Für den Preisspiegel %1 ist kein Programm eingerichtet, das .xlsx-Dateien öffnet.").arg(saved_));
}

void OffersWindow::updateButtons()
{
    chooseRequest_->setEnabled(!reading_);
    addOffers_->setEnabled(!reading_);
    // Removing one needs a selected row; removing all needs at least one offer.
    removeOffer_->setEnabled(!reading_ && !offerTable_->selectedItems().isEmpty());
    removeAll_->setEnabled(!reading_ && !offers_.empty());
    save_->setEnabled(!reading_ && comparison_.has_value());
    open_->setEnabled(!reading_ && !saved_.isEmpty());
}

void OffersWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // The drag is accepted if at least one URL is a local file, and dropEvent filters out the
    // rest; during a read no drag is accepted.
    if (data && data->hasUrls() && !reading_) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    event->ignore();
}

void OffersWindow::dropEvent(QDropEvent* event)
{
    QStringList files;
    if (event->mimeData()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile())
                files << url.toLocalFile();
        }
    }
    // A drop during a read is ignored, leaving the running read undisturbed.
    if (files.isEmpty() || reading_) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addFiles(files);
}

} // namespace offers
