#include "conversion/ModelRun.h"

#include "conversion/SheetColumns.h"
#include "conversion/SheetTender.h"
#include "conversion/TenderChecks.h"
#include "conversion/WrittenCheck.h"
#include "d83/CompleteWriter.h"
#include "excel/SpreadsheetHost.h"
#include "platform/Errors.h"
#include "platform/SafeFile.h"
#include "sheet/MappedSheetReader.h"
#include "x83/BoQBuilder.h"
#include "x83/TenderWriter.h"

#include <QIODevice>

namespace conversion {
namespace {

// The document goes into the private file of a SafeFile as it is
// serialised, in blocks; the file takes the chosen name only when the
// document is complete.
class SafeFileDevice : public QIODevice {
public:
    explicit SafeFileDevice(platform::SafeFile& file) : file_(file) { open(QIODevice::WriteOnly); }

    // The bytes still held; throws platform::EInOutError when they cannot be written.
    void flushBlock()
    {
        if (block_.isEmpty())
            return;
        QByteArray block;
        block.swap(block_);
        file_.append(block);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        block_.append(data, size);
        if (block_.size() < kBlock)
            return size;
        try {
            flushBlock();
        } catch (const platform::Error& e) {
            setErrorString(e.text());
            return -1;
        }
        return size;
    }

private:
    static constexpr qsizetype kBlock = 256 * 1024;
    platform::SafeFile& file_;
    QByteArray block_;
};

// Every line of the complete layout through the check as it is written.
class CheckedLines : public d83::CompleteObserver {
public:
    void lineWritten(int fileLine, QByteArrayView line, const tender::Origin& origin) override
    {
        check.line(fileLine, line, origin.sheetRow);
    }
    RecordStreamCheck check;
};

} // namespace

QString unwritableOrdinalMessage(const d83::UnwritableOrdinal& unwritable, const QString& format)
{
    return QStringLiteral("Die Ordnungszahl „%1“ in der Zeile %2 lässt sich in %3 nicht unverändert schreiben: %4.\n\nProgrammabbruch!")
        .arg(unwritable.ordinal)
        .arg(unwritable.origin.sheetRow)
        .arg(format, unwritable.problem);
}

namespace {

// The first number of the sheet that either model format would write as
// another: one with more parts than the breakdown (its last parts would be
// joined by "_") or, in GAEB DA XML, with a part the schema does not take
// as it is.
class ModelOrdinals {
public:
    ModelOrdinals(const tender::Tender& tender, bool xml) : tender_(tender), xml_(xml) {}

    std::optional<d83::UnwritableOrdinal> run()
    {
        visit(tender_.boq, QStringList());
        return found_;
    }

private:
    bool fail(const QString& ordinal, const tender::Origin& origin, const QString& problem)
    {
        found_ = d83::UnwritableOrdinal{ordinal, origin, problem};
        return false;
    }

    bool partsFit(const QStringList& parts, const QString& ordinal, const tender::Origin& origin)
    {
        if (!xml_)
            return true;
        for (const QString& part : parts) {
            if (x83::BoQBuilder::fittedPart(part.trimmed()) != part.trimmed())
                return fail(ordinal, origin,
                            QStringLiteral("der Teil „%1“ hat Zeichen, die GAEB DA XML in einer Ordnungszahl nicht kennt (nur Ziffern, "
                                           "Buchstaben ohne Umlaute und „_“, höchstens 14)")
                                .arg(part.trimmed()));
        }
        return true;
    }

    bool visit(const tender::Level& level, const QStringList& path)
    {
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type == tender::Level::EntryType::Level) {
                const tender::Level& child = level.levels[size_t(entry.index)];
                const QStringList parts = path + QStringList{child.ordinalPart.trimmed()};
                // A heading's own number is fitted with a finding by the
                // writer; the numbers of its items are checked here.
                if (!visit(child, parts))
                    return false;
            } else if (entry.type == tender::Level::EntryType::Item) {
                const tender::Item& item = level.items[size_t(entry.index)];
                const QStringList given = ordinalParts(item.ordinal);
                if (!item.ordinalParts.isEmpty() && given.size() > item.ordinalParts.size())
                    return fail(item.ordinal, item.origin,
                                QStringLiteral("sie hat %1 Stufen, die Gliederung der Ordnungszahlen %2")
                                    .arg(given.size())
                                    .arg(tender_.breakdown.levels.size()));
                if (!partsFit(item.ordinalParts, item.ordinal, item.origin))
                    return false;
            }
        }
        return true;
    }

    const tender::Tender& tender_;
    bool xml_;
    std::optional<d83::UnwritableOrdinal> found_;
};

} // namespace

ModelRun::ModelRun(d83::RunState& state, const excel::Worksheet* sheet, const d83::TenderEntries& entries, OutputFormat format,
                   QTime creationTime, tender::Findings& findings, RunFrontEnd& frontEnd, std::function<void(const QString&)> fatal)
    : st_(state), sheet_(sheet), entries_(entries), format_(format), creationTime_(creationTime), findings_(findings), frontEnd_(frontEnd),
      fatal_(std::move(fatal))
{
}

bool ModelRun::checkFirstPositionCell()
{
    // A sheet in its own layout has no first-position row to check: its
    // items are found by their columns.
    if (columns_)
        return true;
    const int row = entries_.oz_start_row;
    QString text;
    try {
        if (sheet_)
            text = sheet_->CellText(row, 1);
    } catch (const std::exception&) {
    }
    if (sheet_ && positionCellPasses(text, row))
        return true;
    fatal_(firstPositionNotFound(text, QString()));
    return false;
}

bool ModelRun::buildFromColumns()
{
    const std::unique_ptr<sheet::CellSource> cells = sheet_ ? cellsOf(*sheet_) : nullptr;
    if (!cells) {
        fatal_(QStringLiteral("Die Tabelle kann nicht nach ihren Spalten gelesen werden.\n\nProgrammabbruch!"));
        return false;
    }
    tender::Finding named;
    named.severity = tender::Severity::Warning;
    named.sheetRow = columns_->headingRow;
    named.text = sheet::describeMapping(*columns_);
    findings_.push_back(named);
    if (columns_->origin == sheet::ColumnMapping::Origin::Found) {
        // The same search once more, for what it found doubtful (two
        // columns of one meaning).
        try {
            sheet::findColumns(*cells, findings_, columns_->headingRow);
        } catch (const sheet::EColumnLayout&) {
        }
    }
    sheet::MappedRead read = sheet::readMappedSheet(*cells, *columns_, findings_);
    if (read.itemCount == 0) {
        fatal_(QStringLiteral("Unter den Spaltenüberschriften steht keine Position (eine Zeile mit Ordnungszahl und Menge oder "
                              "Einheit).\n\nProgrammabbruch!"));
        return false;
    }
    tender_ = std::move(read.tender);
    tender_.header = headerOfEntries(entries_, creationTime_);
    // A request carries no prices, whatever the sheet's price columns hold.
    std::vector<tender::Level*> open{&tender_.boq};
    while (!open.empty()) {
        tender::Level* level = open.back();
        open.pop_back();
        level->total.reset();
        for (tender::Item& item : level->items) {
            item.unitPrice.reset();
            item.total.reset();
        }
        for (tender::Level& child : level->levels)
            open.push_back(&child);
    }
    return true;
}

bool ModelRun::build()
{
    if (columns_) {
        if (!buildFromColumns())
            return false;
        return fitsItsFormat();
    }
    SheetTenderInput input;
    input.entries = entries_;
    input.creationTime = creationTime_;
    input.headlineRows = st_.headline_rows;
    input.lastRow = sheet_->UsedRangeRow() + sheet_->UsedRangeRowCount() - 1;
    input.showRow = [this](int row) { frontEnd_.showRow(row); };
    try {
        tender_ = buildSheetTender(*sheet_, input, findings_);
    } catch (const ESheetRowFatal& e) {
        fatal_(e.text());
        return false;
    }
    st_.first_oz = sheet_->CellText(entries_.oz_start_row, 1);
    return fitsItsFormat();
}

bool ModelRun::fitsItsFormat()
{
    // A number the OZ field cannot hold as it is would read back as
    // another: nothing is written.
    const bool xml = format_ == OutputFormat::X83;
    auto unwritable = ModelOrdinals(tender_, xml).run();
    if (!unwritable && !xml)
        unwritable = d83::unwritableOrdinal(tender_);
    if (unwritable) {
        fatal_(unwritableOrdinalMessage(*unwritable, xml ? QStringLiteral("GAEB DA XML") : QStringLiteral("GAEB 90")));
        return false;
    }
    return true;
}

void ModelRun::write()
{
    if (format_ == OutputFormat::X83)
        writeX83();
    else
        writeComplete();
}

void ModelRun::writeComplete()
{
    CheckedLines lines;
    const d83::CompleteResult result = d83::writeComplete(tender_, st_.d83_file, &lines);
    st_.position_count = result.positionCount;
    st_.record_number = result.lineCount;
    st_.d83_file.finish();
    findings_.insert(findings_.end(), result.findings.begin(), result.findings.end());
    // The file is written: the room of the bill goes to the check of its records.
    tender_.boq = tender::Level();
    const tender::Findings checked = lines.check.finish();
    findings_.insert(findings_.end(), checked.begin(), checked.end());
}

void ModelRun::writeX83()
{
    d83::D83File& file = st_.d83_file;
    platform::SafeFile document;
    document.begin(file.fileName());
    SafeFileDevice device(document);
    X83ItemCheck check(tender_.breakdown);
    const tender::Findings fitted = x83::writeTender(tender_, device, x83::WriteOptions{}, &check);
    device.flushBlock();
    document.commit();
    // The chosen name now holds the document; the request file, through
    // which nothing was written, only held that name and is closed.
    file.close();
    st_.position_count = tender_.boq.itemCount();
    tender_.boq = tender::Level();
    findings_.insert(findings_.end(), fitted.begin(), fitted.end());
    findings_.insert(findings_.end(), check.findings().begin(), check.findings().end());
}

} // namespace conversion
