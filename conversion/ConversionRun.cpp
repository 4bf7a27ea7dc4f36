#include "conversion/ConversionRun.h"

#include "check/RequestCheck.h"
#include "check/RuleIds.h"
#include "conversion/CellFaults.h"
#include "conversion/D83Output.h"
#include "conversion/LineOrigins.h"
#include "conversion/SheetExport.h"
#include "conversion/TenderChecks.h"
#include "conversion/X83Output.h"
#include "d83/Fields.h"
#include "d83/GroupRecords.h"
#include "d83/HeaderRecords.h"
#include "d83/PositionRecords.h"
#include "d83/Quantity.h"
#include "d83/TextRecords.h"
#include "platform/Errors.h"
#include "platform/Regional.h"
#include "platform/TextChars.h"

#include <QHash>

#include <functional>
#include <memory>

namespace conversion {
namespace {

const QString kNoteFailure = QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\rin der Zeile %1\n\nProgrammabbruch!");
const QString kGroupFailure = QStringLiteral("LV-Gruppen-Verarbeitungsfehler, Typ 11\rin der Zeile %1\n\nProgrammabbruch!");
const QString kPositionFailure = QStringLiteral("Kritischer Verarbeitungsfehler, Typ 21\nin der Zeile %1\n\nProgrammabbruch!");
const QString kTextFailure = QStringLiteral("Kritischer Verarbeitungsfehler, Typ 26\nin der Zeile %1\n\nProgrammabbruch!");

// The last line of a message about a run that did not finish.
QString withKeptRecords(const QString& message, const QString& keptFile)
{
    if (keptFile.isEmpty())
        return message;
    return message + QStringLiteral("\n\nDie bis zum Abbruch geschriebenen Sätze stehen in %1.").arg(keptFile);
}

QString firstPositionNotFound(const QString& firstOz, const QString& rowText)
{
    return QStringLiteral("Die erste Positionsnummer %1\n wurde im csvReader nicht gefunden.\ncsvReader-Zeile:\n%2\nProgrammabbruch!")
        .arg(firstOz, rowText);
}

// The loaded rows as the record writers read them.
class GridRows : public d83::RowSource {
public:
    explicit GridRows(const gridstore::CsvTable& table) : table_(table) {}
    QString cell(int column, int row) const override { return table_.cell(column, row); }
    int rowCount() const override { return table_.rowCount(); }

private:
    const gridstore::CsvTable& table_;
};

// The worksheet held since step 2.
class SheetCells : public d83::SheetSource {
public:
    explicit SheetCells(excel::Worksheet* sheet) : sheet_(sheet) {}
    QString cellText(int row, int column) const override
    {
        if (!sheet_)
            throw platform::ESpreadsheetError(QStringLiteral("Kein Tabellenblatt geöffnet."));
        return sheet_->CellText(row, column);
    }

private:
    excel::Worksheet* sheet_;
};

// The record-writing part of a run, from the header to the trailer, on the
// loaded rows. Each step returns false when the run ended with a fatal error.
class RecordRun {
public:
    RecordRun(d83::RunState& state, const gridstore::CsvTable& rows, excel::Worksheet* sheet, const d83::TenderEntries& tender,
              OutputFormat format, QTime creationTime, tender::Findings& findings, RunFrontEnd& frontEnd,
              std::function<void(const QString&)> fatal)
        : st_(state), rows_(rows), sheet_(sheet), origins_(state.d83_file, [this] { return lineRow(); }),
          ctx_{state,
               rows_,
               sheet_,
               tender,
               frontEnd,
               format == OutputFormat::X83 ? static_cast<d83::LineSink&>(noLines_) : origins_,
               layoutOf(format),
               &findings},
          format_(format), findings_(findings), frontEnd_(frontEnd), fatal_(std::move(fatal))
    {
        if (format == OutputFormat::X83)
            output_ = std::make_unique<X83Output>(ctx_, creationTime);
        else
            output_ = std::make_unique<D83Output>(ctx_);
    }

    bool writeHeader()
    {
        try {
            output_->header();
            return true;
        } catch (const platform::EInternalError& e) {
            return failInternally(e);
        } catch (const std::exception&) {
            return fail(QStringLiteral("Fehler beim Erstellen von Kopfdaten!\rProgrammabbruch"));
        }
    }

    // The note block above the first position; only the rows above it are
    // looked at, and csv_row stays where it is.
    bool writeLeadingNotes()
    {
        walking_ = true;
        const int lastRow = ctx_.tender.oz_start_row - st_.headline_rows - 2;
        int row = 0;
        while (row <= lastRow && !d83::isNoteMarker(cell(0, row)))
            ++row;
        if (row > lastRow)
            return true;
        try {
            output_->leadingNoteStart();
            for (; row <= rows_.rowCount(); ++row) {
                if (!d83::isNoteMarker(cell(0, row)) || cell(1, row).isEmpty() || !cell(2, row).isEmpty())
                    break;
                st_.csv_row = row;
                output_->leadingNoteRow(cell(1, row));
                frontEnd_.showRow(row);
            }
            st_.csv_row = 0;
            reportLaterNoteBlocks(row, lastRow);
            return true;
        } catch (const std::exception&) {
            return fail(kNoteFailure.arg(sheetRow(row)));
        }
    }

    // Only the first note block above the first position is written; the
    // note rows of any later one up to the first position are not.
    void reportLaterNoteBlocks(int from, int lastRow)
    {
        for (int row = from; row <= lastRow; ++row) {
            if (d83::isNoteMarker(cell(0, row)) && !cell(1, row).isEmpty())
                addFinding(sheetRow(row), QStringLiteral("Die Hinweiszeile steht über der ersten Position nach dem ersten Hinweisblock "
                                                         "und wird nicht übernommen."));
        }
    }

    // The group found above the first position; a failure is reported and
    // the run goes on.
    void openFirstGroup()
    {
        if (st_.first_group_oz.isEmpty() || st_.first_group_title.isEmpty())
            return;
        groupRow_ = st_.first_group_sheet_row;
        try {
            output_->firstGroup();
        } catch (const std::exception& e) {
            frontEnd_.showMessage(platform::report(QStringLiteral("1. LV-Gruppe"), e));
        }
        groupRow_ = 0;
    }

    bool findFirstPosition()
    {
        walking_ = true;
        st_.csv_row = 0;
        while (cell(0, st_.csv_row) != st_.first_oz && st_.csv_row <= rows_.rowCount())
            ++st_.csv_row;
        if (cell(0, st_.csv_row) == st_.first_oz)
            return true;
        return fail(firstPositionNotFound(st_.first_oz, cell(0, st_.csv_row)));
    }

    // The run does not trust the window: the first-position cell is checked
    // as step 3 checks it before anything is written.
    bool checkFirstPositionCell()
    {
        const int row = ctx_.tender.oz_start_row;
        QString text;
        try {
            text = sheet_.cellText(row, 1);
        } catch (const std::exception&) {
        }
        if (positionCellPasses(text, row))
            return true;
        return fail(firstPositionNotFound(text, QString()));
    }

    // Every row from the first position to the row past the last line,
    // classified by which of its columns A to D are empty. Failures other
    // than the writers' own leave as exceptions.
    bool walkRows()
    {
        for (;;) {
            if (isNoteRow() && !writeRow(20, kNoteFailure, [this] { output_->noteRun(st_.note_pending); }))
                return false;
            if (st_.first_group_oz.isEmpty() && isHeadingRow()) {
                st_.in_position = false;
                if (!writeRow(11, kGroupFailure, [this] { output_->heading(); }))
                    return false;
            }
            if (!a().isEmpty() && !c().isEmpty() && !d().isEmpty()) {
                st_.in_position = true;
                if (!writePosition())
                    return false;
            }
            if (isBareOrdinalRow())
                addFinding(sheetRow(st_.csv_row), QStringLiteral("Die Zeile hat eine Ordnungszahl, ist aber weder Gruppe noch Position "
                                                                 "(Menge oder Einheit fehlt); sie steht nicht in der Datei."));
            if (a().isEmpty() && !c().isEmpty() && !d().isEmpty())
                return fail(QStringLiteral("Fehlende Positionsnummer in der Zeile %1\n\nProgrammabbruch!").arg(sheetRow(st_.csv_row)));
            if (a().isEmpty() && !b().isEmpty() && st_.in_position && !writeRow(26, kTextFailure, [this] { output_->positionTexts(); }))
                return false;
            frontEnd_.showRow(st_.csv_row);
            if (++st_.csv_row > rows_.rowCount())
                return true;
        }
    }

    // Closes the open group, writes record 99 and the rest of the file.
    void writeTrailer()
    {
        walking_ = false;
        const QString written = st_.d83_file.fileName();
        output_->trailer();
        checkWrittenFile(written);
    }

    // The finished file as a strict reader sees it. The classic layout's
    // known differences from phase 83 are summed up in one line, and only
    // where there is something else to show.
    void checkWrittenFile(const QString& path)
    {
        tender::Findings fileFindings;
        try {
            fileFindings = output_->checkWritten(path);
        } catch (const std::exception& e) {
            addFinding(0, platform::report(QStringLiteral("Die geschriebene Datei konnte nicht geprüft werden."), e));
            return;
        }
        const bool classic = format_ == OutputFormat::D83Classic;
        for (tender::Finding& finding : fileFindings) {
            if (classic && check::isClassicLayoutDifference(finding))
                continue;
            findings_.push_back(finding);
        }
        if (format_ != OutputFormat::X83)
            origins_.tieToRows(findings_);
        if (classic && !findings_.empty())
            addFinding(0, QStringLiteral("Die Datei folgt dem klassischen Aufbau (ohne Satz 08 und 25, das Datum in den Spalten 51-58); "
                                         "ein strenger GAEB-Leser verlangt das Format „GAEB 90 vollständig“."));
    }

private:
    QString cell(int column, int row) const { return rows_.cell(column, row); }
    QString a() const { return cell(0, st_.csv_row); }
    QString b() const { return cell(1, st_.csv_row); }
    QString c() const { return cell(2, st_.csv_row); }
    QString d() const { return cell(3, st_.csv_row); }
    int sheetRow(int gridRow) const { return st_.headline_rows + gridRow + 1; }

    bool isNoteRow() const { return d83::isNoteMarker(a()) && !b().isEmpty() && c().isEmpty() && d().isEmpty(); }
    // An ordinal number that makes neither a heading nor a position.
    bool isBareOrdinalRow() const
    {
        return !a().isEmpty() && !d83::isNoteMarker(a()) && !isHeadingRow() && (c().isEmpty() || d().isEmpty());
    }

    void addFinding(int row, const QString& text, const QString& recordType = QString(), int fileLine = 0)
    {
        tender::Finding finding;
        finding.sheetRow = row;
        finding.text = text;
        finding.recordType = recordType;
        finding.fileLine = fileLine;
        findings_.push_back(finding);
    }

    // Where an ordinal number stands in the written file.
    QString ordinalElement() const { return format_ == OutputFormat::X83 ? QStringLiteral("Item") : QStringLiteral("21"); }
    int ordinalLine() const { return format_ == OutputFormat::X83 ? 0 : st_.record_number; }

    // An ordinal number met before, or one smaller than the one before it.
    void reportOrdinalOrder()
    {
        const QString oz = d83::make_posnr(a());
        const auto seen = seenOrdinals_.constFind(oz);
        if (seen != seenOrdinals_.constEnd())
            addFinding(sheetRow(st_.csv_row), QStringLiteral("Die Ordnungszahl „%1“ steht schon in Zeile %2.").arg(a()).arg(*seen),
                       ordinalElement(), ordinalLine());
        else if (!lastOrdinal_.isEmpty() && oz < lastOrdinal_)
            addFinding(sheetRow(st_.csv_row),
                       QStringLiteral("Die Ordnungszahl „%1“ ist kleiner als die vorige („%2“).").arg(a(), lastOrdinalText_),
                       ordinalElement(), ordinalLine());
        seenOrdinals_.insert(oz, sheetRow(st_.csv_row));
        lastOrdinal_ = oz;
        lastOrdinalText_ = a();
    }

    bool isHeadingRow() const { return !a().isEmpty() && !d83::isNoteMarker(a()) && !b().isEmpty() && c().isEmpty() && d().isEmpty(); }

    bool fail(const QString& message)
    {
        fatal_(message);
        return false;
    }

    // A broken rule of the program itself is reported as what it is, not
    // as a failure of the row at hand.
    bool failInternally(const platform::EInternalError& e) { return fail(platform::describe(e) + QStringLiteral("\n\nProgrammabbruch!")); }

    // Runs the writer of one row kind; its failure ends the run with the
    // message of that kind naming the sheet row.
    bool writeRow(int errorType, const QString& message, const std::function<void()>& writer)
    {
        try {
            writer();
            return true;
        } catch (const platform::EInternalError& e) {
            return failInternally(e);
        } catch (const std::exception&) {
            st_.error_type = errorType;
            return fail(message.arg(sheetRow(st_.csv_row)));
        }
    }

    bool writePosition()
    {
        reportOrdinalOrder();
        try {
            output_->position();
            return true;
        } catch (const d83::EInvalidQuantity& e) {
            st_.error_type = 21;
            return fail(
                QStringLiteral("Ungültige Menge \"%1\" in der Zeile %2\n\nProgrammabbruch!").arg(e.quantity()).arg(sheetRow(st_.csv_row)));
        } catch (const platform::EInternalError& e) {
            return failInternally(e);
        } catch (const std::exception&) {
            st_.error_type = 21;
            return fail(kPositionFailure.arg(sheetRow(st_.csv_row)));
        }
    }

    d83::RunState& st_;
    GridRows rows_;
    SheetCells sheet_;
    // Lines of the walk come from the row at hand, those of the first group
    // from its heading row; header and trailer from none.
    int lineRow() const { return groupRow_ > 0 ? groupRow_ : walking_ ? sheetRow(st_.csv_row) : 0; }
    bool walking_ = false;
    int groupRow_ = 0;
    LineOrigins origins_;
    // The line sink of an XML run, which writes no lines.
    class : public d83::LineSink {
    public:
        void writeLine(QByteArrayView) override {}
    } noLines_;
    d83::WriterContext ctx_;
    OutputFormat format_;
    std::unique_ptr<RunOutput> output_;
    tender::Findings& findings_;
    QHash<QString, int> seenOrdinals_; // OZ field -> its sheet row
    QString lastOrdinal_;
    QString lastOrdinalText_;
    RunFrontEnd& frontEnd_;
    std::function<void(const QString&)> fatal_;
};

} // namespace

ConversionRun::ConversionRun(RunFrontEnd& frontEnd, TenderSession& session)
    : frontEnd_(frontEnd), tender_(session), state_(session.state()), session_(session.spreadsheet())
{
}

void ConversionRun::endFatally(const QString& message)
{
    outcome_ = Outcome::Fatal;
    const QString kept = tender_.abandonRun();
    frontEnd_.RausNachFehler(withKeptRecords(message, kept));
}

bool ConversionRun::exportSheet()
{
    ExportResult exported;
    try {
        tempCsvPath_ = makeTempCsvPath();
        exported = ExportSheet(tempCsvPath_, session_, state_, frontEnd_);
    } catch (const std::exception& e) {
        session_.excel_app.reset();
        exported.failure = platform::describe(e);
    }
    if (exported.ok)
        return true;
    outcome_ = Outcome::ExportFailed;
    frontEnd_.showMessage(QStringLiteral("Die Tabelle konnte nicht exportiert werden.\n\n") + exported.failure);
    return false;
}

bool ConversionRun::checkCells()
{
    QString fault;
    try {
        if (const excel::Worksheet* sheet = session_.excel_sheet.get()) {
            const int lastRow = sheet->UsedRangeRow() + sheet->UsedRangeRowCount() - 1;
            fault = findCellFault(*sheet, state_.headline_rows + 1, lastRow);
        }
    } catch (const std::exception& e) {
        fault = platform::report(QStringLiteral("Die Tabelle konnte nicht geprüft werden."), e);
    }
    if (fault.isEmpty())
        return true;
    outcome_ = Outcome::Refused;
    frontEnd_.showMessage(fault);
    return false;
}

void ConversionRun::CreateLauf(const d83::TenderEntries& entries)
{
    // A run happens once; only a failed export may be tried again. While
    // the export services the event queue, a further press finds the run
    // under way and does nothing.
    if (outcome_ != Outcome::NotRun && outcome_ != Outcome::ExportFailed && outcome_ != Outcome::Refused)
        return;
    outcome_ = Outcome::Running;
    state_.resetForRun();
    if (!exportSheet())
        return;

    if (!checkCells())
        return;

    frontEnd_.setButtonsEnabled(false, false);
    try {
        csvReader_.load(tempCsvPath_, platform::regional().listSeparator);
    } catch (const std::exception& e) {
        frontEnd_.showMessage(platform::report(QStringLiteral("csvReader, Problem beim Laden von %1").arg(tempCsvPath_), e));
    }

    d83::TenderEntries tender = entries;
    tender.lv_info = platform::composed(entries.lv_info);
    tender.project_name = platform::composed(entries.project_name);
    tender.client_name = platform::composed(entries.client_name);
    tender.run_date = tender_.clock().today();
    findings_.clear();
    RecordRun records(state_, csvReader_, session_.excel_sheet.get(), tender, tender_.format(), tender_.creationTime(), findings_,
                      frontEnd_, [this](const QString& message) { endFatally(message); });
    if (!records.checkFirstPositionCell() || !records.writeHeader())
        return;

    frontEnd_.walkStarted();
    state_.run_active = true;
    if (!records.writeLeadingNotes())
        return;
    records.openFirstGroup();
    if (!records.findFirstPosition())
        return;
    try {
        if (!records.walkRows())
            return;
        records.writeTrailer();
        outcome_ = Outcome::Finished;
    } catch (const std::exception& e) {
        // The output keeps what it held; the records written are kept beside it.
        frontEnd_.showMessage(withKeptRecords(platform::describe(e), state_.d83_file.abandon()));
        outcome_ = Outcome::Incomplete;
    }
    frontEnd_.walkFinished();
    state_.run_active = false;
    if (!findings_.empty())
        frontEnd_.showFindings(findings_);
}

} // namespace conversion
