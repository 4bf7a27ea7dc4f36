/*
 * Runs the bidder's window: a request file is read on a worker thread, a workbook to fill in can
 * be saved from it, and the filled workbook is read and turned into an offer on another worker
 * thread. The offer file is saved once the offer's findings hold no error. request_, workbook_ and
 * offer_ are shared pointers built off the GUI thread and handed back through the two future
 * watchers; a newly read request drops the workbook and offer of the previous one. The counter
 * reading_ marks a read in progress and blocks further reads, and updateButtons derives the state
 * of all five buttons from these members after each step.
 */
#include "bidder/BidderWindow.h"

#include "excel/LoadedWorkbook.h"
#include "excel/WorkbookLoader.h"
#include "offer/OfferFile.h"
#include "offer/OfferWorkbook.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "tender/Money.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace bidder {
namespace {

const char kRequestFilter[] = "GAEB-Anfragen (*.d83 *.x83);;Alle Dateien (*)";
const char kWorkbookFilter[] = "Excel-Arbeitsmappen (*.xlsx)";

// Runs on a worker thread through QtConcurrent, so failures are caught here and handed back as
// text; a null request in the result is how requestFinished tells a failed read.
RequestRead readRequest(const QString& path)
{
    RequestRead read;
    try {
        read.request = std::make_shared<const offer::RequestFile>(offer::readRequest(path));
    } catch (const platform::Error& e) {
        read.error = e.text();
    } catch (const std::exception& e) {
        read.error = platform::describe(e);
    }
    return read;
}

// Reads the workbook and builds the offer against the request in one go; if buildOffer throws,
// workbook may be set while offer stays null, and workbookFinished treats that as a failure
// because it checks offer only.
WorkbookRead readWorkbook(const QString& path, std::shared_ptr<const offer::RequestFile> request)
{
    WorkbookRead read;
    read.path = path;
    try {
        read.workbook = std::make_shared<const offer::FilledWorkbook>(offer::readFilledWorkbook(path));
        read.offer = std::make_shared<const offer::Offer>(offer::buildOffer(*request, *read.workbook));
    } catch (const platform::Error& e) {
        read.error = e.text();
    } catch (const std::exception& e) {
        read.error = platform::describe(e);
    }
    return read;
}

// Read-only tables in which a double click or selection covers a whole row, one row at a time.
QTableWidget* makeTable(const QStringList& headings, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// "1.234,50 €"
QString money(tender::Decimal amount)
{
    const bool negative = amount.isNegative();
    // The sign is taken off first so that it is not counted among the digits when the thousands
    // points are placed.
    QString digits = (negative ? -amount : amount).toString(2, QLatin1Char(','));
    // Points go in from the comma leftwards in steps of three, so earlier insertions do not shift
    // the later positions: "1234567,89" gets a point at 4, then at 1, giving "1.234.567,89"; for
    // "123,00" the first position is 0 and nothing is inserted.
    for (qsizetype at = digits.indexOf(QLatin1Char(',')) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" €");
}

QString formatName(const offer::RequestFile& request)
{
    return request.format == offer::RequestFormat::Gaeb90 ? QStringLiteral("GAEB 90 (.d83)")
                                                          : QStringLiteral("GAEB DA XML %1 (.x83)").arg(request.version);
}

} // namespace

BidderWindow::BidderWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Angebot abgeben"));
    setAcceptDrops(true);
    // The URL opening and the clock go through these members; openWorkbook and saveOffer call them
    // rather than the library directly.
    opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    now_ = [] { return QDateTime::currentDateTime(); };
    buildLayout();
    connect(&requestWatcher_, &QFutureWatcher<RequestRead>::finished, this, &BidderWindow::requestFinished);
    connect(&workbookWatcher_, &QFutureWatcher<WorkbookRead>::finished, this, &BidderWindow::workbookFinished);
    updateButtons();
}

BidderWindow::~BidderWindow()
{
    // Any read still running is waited for, so the watchers do not finish after the window that
    // receives their results is gone.
    requestWatcher_.waitForFinished();
    workbookWatcher_.waitForFinished();
}

void BidderWindow::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* requestRow = new QHBoxLayout;
    requestRow->addWidget(new QLabel(QStringLiteral("Anfrage:"), this));
    requestName_ = new QLineEdit(this);
    requestName_->setReadOnly(true);
    requestName_->setPlaceholderText(QStringLiteral("Bitte die Anfrage (.d83, .x83) öffnen oder in dieses Fenster ziehen"));
    requestRow->addWidget(requestName_, 1);
    chooseRequest_ = new QPushButton(QStringLiteral("&Anfrage öffnen…"), this);
    requestRow->addWidget(chooseRequest_);
    layout->addLayout(requestRow);
    summary_ = new QLabel(this);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);

    auto* workbookRow = new QHBoxLayout;
    saveWorkbook_ = new QPushButton(QStringLiteral("Arbeitsmappe zum Ausfüllen &speichern…"), this);
    openWorkbook_ = new QPushButton(QStringLiteral("Ö&ffnen"), this);
    workbookRow->addWidget(saveWorkbook_);
    workbookRow->addWidget(openWorkbook_);
    workbookRow->addStretch(1);
    layout->addLayout(workbookRow);

    auto* filledRow = new QHBoxLayout;
    loadWorkbook_ = new QPushButton(QStringLiteral("Ausgefüllte Arbeitsmappe &laden…"), this);
    workbookName_ = new QLineEdit(this);
    workbookName_->setReadOnly(true);
    filledRow->addWidget(loadWorkbook_);
    filledRow->addWidget(workbookName_, 1);
    layout->addLayout(filledRow);

    layout->addWidget(new QLabel(QStringLiteral("Summen:"), this));
    totals_ = makeTable({QStringLiteral("OZ"), QStringLiteral("Bezeichnung"), QStringLiteral("Summe")}, this);
    layout->addWidget(totals_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Befunde (Doppelklick zeigt die Zeile der Arbeitsmappe):"), this));
    findings_ = makeTable({QStringLiteral("Zeile"), QStringLiteral("Art"), QStringLiteral("Befund")}, this);
    layout->addWidget(findings_, 2);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    // A range of 0 to 0 makes the bar show motion without a percentage; busy shows it only while a
    // read runs.
    progress_->setRange(0, 0);
    progress_->setVisible(false);
    saveOffer_ = new QPushButton(QStringLiteral("Angebot s&peichern…"), this);
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(saveOffer_);
    layout->addLayout(bottom);

    connect(chooseRequest_, &QPushButton::clicked, this, &BidderWindow::chooseRequest);
    connect(saveWorkbook_, &QPushButton::clicked, this, &BidderWindow::saveWorkbook);
    connect(openWorkbook_, &QPushButton::clicked, this, &BidderWindow::openWorkbook);
    connect(loadWorkbook_, &QPushButton::clicked, this, &BidderWindow::chooseWorkbook);
    connect(saveOffer_, &QPushButton::clicked, this, &BidderWindow::saveOffer);
    connect(findings_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { showRow(row); });
    resize(820, 620);
}

// change is +1 when a read starts and -1 when it finishes; the bar stays visible while the count
// is above zero, and the buttons follow.
void BidderWindow::busy(const QString& text, int change)
{
    reading_ += change;
    progress_->setVisible(reading_ > 0);
    status_->setText(text);
    updateButtons();
}

void BidderWindow::chooseRequest()
{
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Anfrage öffnen");
    ask.filter = QString::fromUtf8(kRequestFilter);
    ask.directory = request_ ? QFileInfo(request_->path).absolutePath() : QDir::homePath();
    if (const std::optional<QString> file = platform::dialogs().openFile(ask))
        openRequest(*file);
}

void BidderWindow::openRequest(const QString& path)
{
    // Only one read at a time: a second request or workbook is refused while the counter is up,
    // and the buttons are disabled then too.
    if (isReading())
        return;
    busy(QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()), 1);
    requestWatcher_.setFuture(QtConcurrent::run(readRequest, path));
}

void BidderWindow::requestFinished()
{
    const RequestRead read = requestWatcher_.result();
    busy(QString(), -1);
    // On failure the previous request and everything loaded for it stay as they were.
    if (!read.request) {
        platform::dialogs().showError(read.error);
    } else {
        request_ = read.request;
        // The workbook, offer and saved paths belong to the previous request, so they go;
        // showOffer then finds no offer and only empties both tables.
        workbook_.reset();
        offer_.reset();
        workbookPath_.clear();
        savedWorkbook_.clear();
        savedOffer_.clear();
        const tender::Header& h = request_->tender.header;
        requestName_->setText(QDir::toNativeSeparators(request_->path));
        summary_->setText(QStringLiteral("Projekt: %1\nAuftraggeber: %2\nPositionen: %3\nFormat: %4")
                              .arg(h.project.simplified(), h.client.name.simplified())
                              .arg(request_->items.size())
                              .arg(formatName(*request_)));
        showOffer();
    }
    updateButtons();
    // Emitted after either outcome, once the buttons are updated.
    emit requestRead();
}

void BidderWindow::saveWorkbook()
{
    if (!request_ || isReading())
        return;
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Arbeitsmappe zum Ausfüllen speichern");
    ask.filter = QString::fromUtf8(kWorkbookFilter);
    ask.directory = offer::defaultWorkbookPath(request_->path);
    ask.defaultSuffix = QStringLiteral("xlsx");
    const std::optional<QString> target = platform::dialogs().saveFile(ask);
    if (!target)
        return;
    try {
        offer::writeOfferWorkbook(*request_, *target);
        savedWorkbook_ = *target;
        status_->setText(QStringLiteral("Gespeichert: %1").arg(QDir::toNativeSeparators(*target)));
    } catch (const platform::Error& e) {
        platform::dialogs().showError(e.text());
    }
    updateButtons();
}

void BidderWindow::openWorkbook()
{
    // The filled workbook that was loaded takes precedence over the one saved for filling in.
    const QString file = workbookPath_.isEmpty() ? savedWorkbook_ : workbookPath_;
    if (file.isEmpty())
        return;
    if (!opener_(QUrl::fromLocalFile(file)))
        platform::dialogs().showError(
            QStringLiteral("Für die Arbeitsmappe %1 ist kein Programm eingerichtet, das .xlsx-Dateien öffnet.").arg(file));
}

void BidderWindow::chooseWorkbook()
{
    if (!request_ || isReading())
        return;
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Ausgefüllte Arbeitsmappe laden");
    ask.filter = QString::fromUtf8(kWorkbookFilter);
    // The file dialog starts at the workbook saved earlier, else in the request's folder.
    ask.directory = savedWorkbook_.isEmpty() ? QFileInfo(request_->path).absolutePath() : savedWorkbook_;
    if (const std::optional<QString> file = platform::dialogs().openFile(ask))
        loadWorkbook(*file);
}

void BidderWindow::loadWorkbook(const QString& path)
{
    if (!request_ || isReading())
        return;
    busy(QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()), 1);
    // The request is handed to the worker as a shared pointer, so the worker holds its own
    // reference for as long as it reads.
    workbookWatcher_.setFuture(QtConcurrent::run(readWorkbook, path, request_));
}

void BidderWindow::workbookFinished()
{
    const WorkbookRead read = workbookWatcher_.result();
    busy(QString(), -1);
    if (!read.offer) {
        platform::dialogs().showError(read.error);
    } else {
        workbook_ = read.workbook;
        offer_ = read.offer;
        workbookPath_ = read.path;
        savedOffer_.clear();
        workbookName_->setText(QDir::toNativeSeparators(read.path));
        // An open sheet view shows the previous workbook's cells, so it is hidden.
        if (sheetView_)
            sheetView_->hide();
        showOffer();
    }
    updateButtons();
    emit workbookRead();
}

void BidderWindow::showOffer()
{
    // Both tables are emptied first, so a missing offer leaves them blank.
    totals_->setRowCount(0);
    findings_->setRowCount(0);
    if (!offer_)
        return;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const auto addTotal = [&](const QString& ordinal, const QString& label, const QString& amount) {
        const int row = totals_->rowCount();
        totals_->insertRow(row);
        totals_->setItem(row, 0, cell(ordinal));
        totals_->setItem(row, 1, cell(label));
        totals_->setItem(row, 2, cell(amount, right));
    };
    // Walks the levels depth first, skipping items, and builds each ordinal from its parents'
    // parts: level "001" under the root gives "001", its child "002" gives "001.002". A level
    // without a total shows a dash.
    std::function<void(const tender::Level&, const QString&)> levels = [&](const tender::Level& level, const QString& prefix) {
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type != tender::Level::EntryType::Level)
                continue;
            const tender::Level& child = level.levels[size_t(entry.index)];
            const QString ordinal = prefix.isEmpty() ? child.ordinalPart : prefix + QLatin1Char('.') + child.ordinalPart;
            addTotal(ordinal, child.title, child.total ? money(*child.total) : QStringLiteral("–"));
            levels(child, ordinal);
        }
    };
    // The closing sums appear only when the offer has a gross amount.
    const bool summed = offer_->tender.offer.gross.has_value();
    levels(offer_->tender.boq, QString());
    if (summed) {
        addTotal(QString(), QStringLiteral("Summe netto"), money(offer_->net));
        addTotal(QString(), QStringLiteral("Nachlass %1 %").arg(offer_->discountPercent.toShortString(QLatin1Char(','))),
                 money(-offer_->discount));
        addTotal(QString(), QStringLiteral("Summe netto nach Nachlass"), money(offer_->netAfterDiscount));
        addTotal(QString(), QStringLiteral("USt %1 %").arg(offer_->vatPercent.toShortString(QLatin1Char(','))), money(offer_->vat));
        addTotal(QString(), QStringLiteral("Summe brutto"), money(offer_->gross));
    }
    // Findings go in the order of offer_->findings, so a row of this table has the same index as
    // its finding; showRow relies on that.
    for (const tender::Finding& finding : offer_->findings) {
        const int row = findings_->rowCount();
        findings_->insertRow(row);
        // A finding with no sheet row (0 or less) gets an empty cell.
        findings_->setItem(row, 0, cell(finding.sheetRow > 0 ? QString::number(finding.sheetRow) : QString(), right));
        findings_->setItem(row, 1,
                           cell(finding.severity == tender::Severity::Error ? QStringLiteral("Fehler") : QStringLiteral("Warnung")));
        findings_->setItem(row, 2, cell(finding.text));
    }
    totals_->resizeColumnsToContents();
    findings_->resizeColumnsToContents();
    if (offer::hasError(offer_->findings))
        status_->setText(QStringLiteral("Die Arbeitsmappe hat Fehler; das Angebot kann so nicht gespeichert werden."));
    else
        status_->setText(offer_->findings.empty() ? QStringLiteral("Die Arbeitsmappe ist vollständig und ohne Befund.")
                                                  : QStringLiteral("Die Arbeitsmappe hat Warnungen."));
}

// The sheet "LV" of the loaded workbook in a view of its own, with the
// finding's row current.
void BidderWindow::showRow(int findingRow)
{
    // findingRow is the index in the findings table, which matches the index in offer_->findings;
    // findings without a sheet row have nothing to show.
    if (!offer_ || findingRow < 0 || findingRow >= int(offer_->findings.size()))
        return;
    const int sheetRow = offer_->findings[size_t(findingRow)].sheetRow;
    if (sheetRow <= 0)
        return;
    // The view is built once, by loading the workbook file again; later calls reuse it and only
    // move the current row.
    if (!sheetView_) {
        excel::LoadedWorkbook book;
        try {
            book = excel::loadWorkbook(workbookPath_);
        } catch (const platform::Error& e) {
            platform::dialogs().showError(e.text());
            return;
        }
        const excel::SheetCells* cells = nullptr;
        // The loop does not stop at the first match, so among sheets of the same name the last one
        // is shown.
        for (const excel::LoadedSheet& sheet : book.sheets) {
            if (sheet.name == QLatin1String(offer::kSheetName))
                cells = &sheet.cells;
        }
        if (!cells)
            return;
        // Only columns A to H are shown; cells further right are skipped below.
        sheetView_ = new QTableWidget(cells->lastRow(), 8, this);
        sheetView_->setWindowFlag(Qt::Window);
        sheetView_->setWindowTitle(
            QStringLiteral("%1 – Blatt %2").arg(QFileInfo(workbookPath_).fileName(), QString::fromLatin1(offer::kSheetName)));
        sheetView_->setHorizontalHeaderLabels({"A", "B", "C", "D", "E", "F", "G", "H"});
        sheetView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        sheetView_->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (const excel::Row& row : cells->rows()) {
            for (const excel::Cell& c : row.cells) {
                if (c.column > 8)
                    continue;
                QString text;
                if (c.kind == excel::CellKind::Text)
                    text = cells->string(c.text);
                else if (c.kind == excel::CellKind::Number || c.kind == excel::CellKind::Date)
                    text = QLocale().toString(c.number, 'g', 15);
                // Sheet rows and columns count from 1, table rows and columns from 0.
                sheetView_->setItem(row.number - 1, c.column - 1, new QTableWidgetItem(text));
            }
        }
        sheetView_->resize(760, 480);
    }
    sheetView_->show();
    sheetView_->raise();
    sheetView_->selectRow(sheetRow - 1);
    sheetView_->setCurrentCell(sheetRow - 1, 0);
    if (QTableWidgetItem* item = sheetView_->item(sheetRow - 1, 0))
        sheetView_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void BidderWindow::saveOffer()
{
    if (!request_ || !workbook_ || isReading())
        return;
    // The offer's format follows from the request with default options: the name suggested below
    // is the request's base name with that extension, e.g. "anfrage.x83" becomes "anfrage.x84" in
    // the same folder.
    const offer::OfferFileOptions none;
    const QString extension = offer::extensionOf(offer::resolvedFormat(*request_, none));
    platform::FileDialogRequest ask;
    ask.title = QStringLiteral("Angebot speichern");
    ask.filter = extension == QLatin1String(".d84") ? QStringLiteral("GAEB 90 (*.d84)") : QStringLiteral("GAEB DA XML (*.x84)");
    const QFileInfo info(request_->path);
    ask.directory = info.dir().filePath(info.completeBaseName() + extension);
    ask.defaultSuffix = extension.mid(1);
    const std::optional<QString> target = platform::dialogs().saveFile(ask);
    if (!target)
        return;
    // A name whose ending differs from the format's extension is refused, compared without regard
    // to case.
    if (QFileInfo(*target).suffix().compare(extension.mid(1), Qt::CaseInsensitive) != 0) {
        platform::dialogs().showError(
            QStringLiteral("Das Angebot zu dieser Anfrage ist eine %1-Datei; bitte einen Namen auf %1 wählen.").arg(extension));
        return;
    }
    try {
        offer::OfferFileOptions options;
        const QDateTime now = now_();
        options.date = now.date();
        options.time = now.time();
        const offer::MadeOffer made = offer::makeOfferFile(*request_, *workbook_, *target, {}, options);
        // The offer from making the file replaces the shown one even when nothing was written, so
        // the tables show the findings that stopped it.
        offer_ = std::make_shared<const offer::Offer>(made.offer);
        showOffer();
        if (!made.written) {
            QStringList lines;
            // Only errors are listed in the message; warnings do not stop the file from being
            // written.
            for (const tender::Finding& finding : made.offer.findings) {
                if (finding.severity == tender::Severity::Error)
                    lines << offer::findingLine(QFileInfo(workbookPath_).fileName(), finding);
            }
            platform::dialogs().showError(QStringLiteral("Das Angebot ist nicht gespeichert:\n%1").arg(lines.join(QLatin1Char('\n'))));
        } else {
            savedOffer_ = *target;
            status_->setText(QStringLiteral("Angebot gespeichert: %1").arg(QDir::toNativeSeparators(*target)));
        }
    } catch (const platform::Error& e) {
        platform::dialogs().showError(e.text());
    }
    updateButtons();
}

void BidderWindow::updateButtons()
{
    const bool idle = !isReading();
    chooseRequest_->setEnabled(idle);
    saveWorkbook_->setEnabled(idle && request_ != nullptr);
    openWorkbook_->setEnabled(idle && !(workbookPath_.isEmpty() && savedWorkbook_.isEmpty()));
    loadWorkbook_->setEnabled(idle && request_ != nullptr);
    // Saving the offer needs a built offer with no error finding; saveOffer itself checks only
    // that a request and workbook are present.
    saveOffer_->setEnabled(idle && offer_ != nullptr && !offer::hasError(offer_->findings));
}

void BidderWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Only a single local file is accepted, and only while no read is running.
    if (data && data->hasUrls() && !isReading() && data->urls().size() == 1 && data->urls().front().isLocalFile()) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

// A request dropped onto the window opens; a workbook loads as the filled one.
void BidderWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().size() != 1 || isReading()) {
        event->ignore();
        return;
    }
    const QString file = data->urls().front().toLocalFile();
    event->acceptProposedAction();
    // An .xlsx file (any case) goes to loadWorkbook, which does nothing until a request is open;
    // any other file is read as a request.
    if (QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        loadWorkbook(file);
    else
        openRequest(file);
}

} // namespace bidder
