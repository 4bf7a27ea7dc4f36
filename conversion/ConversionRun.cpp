#include "conversion/ConversionRun.h"

#include "check/RuleIds.h"
#include "conversion/CellFaults.h"
#include "conversion/D83Output.h"
#include "conversion/ModelRun.h"
#include "conversion/RowKind.h"
#include "conversion/SheetExport.h"
#include "conversion/SheetTender.h"
#include "conversion/TenderChecks.h"
#include "conversion/WrittenCheck.h"
#include "d83/Fields.h"
#include "d83/GroupRecords.h"
#include "d83/HeaderRecords.h"
#include "d83/PositionRecords.h"
#include "d83/Quantity.h"
#include "d83/TextRecords.h"
#include "platform/Errors.h"
#include "platform/Regional.h"
#include "platform/TextChars.h"
#include "tender/OrdinalBreakdown.h"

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

// The request file's lines on their way out: each is written, tied to the
// sheet row it came from and checked as a strict reader would.
class CheckedLines : public d83::LineSink {
public:
    CheckedLines(d83::LineSink& file, std::function<int()> currentRow) : file_(file), currentRow_(std::move(currentRow)) {}

    void writeLine(QByteArrayView line) override
    {
        file_.writeLine(line);
        check.line(++lines_, line, currentRow_());
    }

    RecordStreamCheck check;

private:
    d83::LineSink& file_;
    std::function<int()> currentRow_;
    int lines_ = 0;
};

const char* const kKindNames[][2] = {
    {"NNN", "normale Position"},
    {"NEN", "Bedarfsposition ohne Gesamtbetrag"},
    {"NMN", "Bedarfsposition mit Gesamtbetrag"},
    {"ANN", "Wahlposition"},
    {"GNN", "Grundposition"},
    {"NNL", "Pauschalposition"},
};

QString kindName(const QString& code)
{
    for (const auto& kind : kKindNames) {
        if (code == QLatin1String(kind[0]))
            return QString::fromUtf8(kind[1]);
    }
    return code;
}

} // namespace

// The classic layout's record run, from the header to the trailer, on the
// loaded rows. Each step returns false when the run ended with a fatal error.
class RecordRun {
public:
    RecordRun(d83::RunState& state, const gridstore::CsvTable& rows, excel::Worksheet* sheet, const d83::TenderEntries& tender,
              tender::Findings& findings, RunFrontEnd& frontEnd, std::function<void(const QString&)> fatal)
        : st_(state), rows_(rows), sheet_(sheet),
          lines_(state.d83_file, [this] { return lineRow(); }), ctx_{state, rows_, sheet_, tender, frontEnd, lines_, &findings},
          output_(ctx_), findings_(findings), frontEnd_(frontEnd), fatal_(std::move(fatal))
    {
    }

    bool writeHeader()
    {
        try {
            output_.header();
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
            output_.leadingNoteStart();
            for (; row <= rows_.rowCount(); ++row) {
                if (!d83::isNoteMarker(cell(0, row)) || cell(1, row).isEmpty() || !cell(2, row).isEmpty())
                    break;
                st_.csv_row = row;
                output_.leadingNoteRow(cell(1, row));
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
            output_.firstGroup();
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

    // The OZ mask and the fields of the numbers, from the first position
    // and every number of the sheet; a number that the fields cannot hold
    // as it is ends the run before anything is written.
    bool fitOrdinals()
    {
        QString firstOz;
        try {
            firstOz = sheet_.cellText(ctx_.tender.oz_start_row, 1);
        } catch (const std::exception&) {
        }
        st_.ordinals = d83::classicOrdinals(firstOz, rows_);
        if (st_.ordinals.unwritableRow < 0)
            return true;
        d83::UnwritableOrdinal unwritable;
        unwritable.ordinal = st_.ordinals.unwritableOrdinal;
        unwritable.origin.sheetRow = sheetRow(st_.ordinals.unwritableRow);
        unwritable.problem = st_.ordinals.problem;
        return fail(unwritableOrdinalMessage(unwritable, QStringLiteral("GAEB 90")));
    }

    // Every row from the first position to the row past the last line,
    // classified by which of its columns A to D are empty. Failures other
    // than the writers' own leave as exceptions.
    bool walkRows()
    {
        for (;;) {
            if (isNoteRow() && !writeRow(20, kNoteFailure, [this] { output_.noteRun(st_.note_pending); }))
                return false;
            if (st_.first_group_oz.isEmpty() && isHeadingRow()) {
                st_.in_position = false;
                if (!writeRow(11, kGroupFailure, [this] { output_.heading(); }))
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
            const bool texts = a().isEmpty() && !b().isEmpty() && st_.in_position;
            if (!texts)
                reportRowOfNothing(st_.csv_row);
            if (texts) {
                const int first = st_.csv_row;
                if (!writeRow(26, kTextFailure, [this] { output_.positionTexts(); }))
                    return false;
                reportTextRun(first, st_.csv_row);
            }
            frontEnd_.showRow(st_.csv_row);
            if (++st_.csv_row > rows_.rowCount())
                return true;
        }
    }

    // Closes the open group, writes record 99 and the rest of the file.
    // The check of what was written follows with checkWrittenLines().
    void writeTrailer()
    {
        walking_ = false;
        output_.trailer();
    }

    // The file as a strict reader sees it, checked line by line as it was
    // written. The classic layout's known differences from phase 83 are
    // summed up in one line, and only where there is something else to show.
    void checkWrittenLines()
    {
        for (tender::Finding& finding : lines_.check.finish()) {
            if (check::isClassicLayoutDifference(finding))
                continue;
            findings_.push_back(finding);
        }
        if (!findings_.empty())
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
    QString ordinalElement() const { return QStringLiteral("21"); }
    int ordinalLine() const { return st_.record_number; }

    SheetRow rowAt(int row) const { return {cell(0, row), cell(1, row), cell(2, row), cell(3, row), cell(4, row)}; }

    // A row at the walk's own step that the classic layout turns into
    // nothing (an ordinal number alone is told above).
    void reportRowOfNothing(int row)
    {
        const RowClass kind = classifyRow(rowAt(row), WordRule::Substring);
        if (kind.kind == RowKind::Skipped && kind.skip != Skip::BareOrdinal)
            addFinding(sheetRow(row), skippedRowText(kind));
        else if (kind.kind == RowKind::Text && !st_.in_position)
            addFinding(
                sheetRow(row),
                QStringLiteral("Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der Datei."));
    }

    // The rows a position's text run took, from `first` to `last`: those
    // that gave no line, and empty rows the text goes on after.
    void reportTextRun(int first, int last)
    {
        std::vector<int> empty;
        for (int row = first; row <= last && row < rows_.rowCount(); ++row) {
            const RowClass kind = classifyRow(rowAt(row), WordRule::Substring);
            if (kind.kind == RowKind::Empty) {
                empty.push_back(row);
            } else if (kind.kind == RowKind::Text) {
                for (const int e : empty)
                    addFinding(sheetRow(e),
                               QStringLiteral("Die leere Zeile im Text steht nicht in der Datei; der Text geht danach weiter."));
                empty.clear();
            } else if (kind.kind == RowKind::Skipped) {
                addFinding(sheetRow(row), skippedRowText(kind));
            }
        }
    }

    // Column B holding a kind code only inside a word ("Spannbeton"): the
    // classic layout takes it, and says so.
    void reportKindInsideWord()
    {
        const QString code = d83::positionKind(b());
        if (code == kindCodeAsWord(b()))
            return;
        const QString word = wordHoldingCode(b(), code);
        addFinding(sheetRow(st_.csv_row),
                   QStringLiteral("„%1“ enthält „%2“; im klassischen Aufbau ist die Position deshalb eine %3 (%2).")
                       .arg(word, code, kindName(code)),
                   ordinalElement(), ordinalLine());
    }

    // An ordinal number met before, or one smaller than the one before it.
    void reportOrdinalOrder()
    {
        // The same field is the same number in the file; the order goes
        // part by part, parts of digits by their value ("1.10" after "1.2").
        const QString oz = d83::classicOz(st_.ordinals, a(), false);
        const QStringList parts = ordinalParts(a());
        const auto seen = seenOrdinals_.constFind(oz);
        if (seen != seenOrdinals_.constEnd())
            addFinding(sheetRow(st_.csv_row), QStringLiteral("Die Ordnungszahl „%1“ steht schon in Zeile %2.").arg(a()).arg(*seen),
                       ordinalElement(), ordinalLine());
        else if (!lastOrdinal_.isEmpty() && tender::ordinalLess(parts, lastOrdinal_))
            addFinding(sheetRow(st_.csv_row),
                       QStringLiteral("Die Ordnungszahl „%1“ ist kleiner als die vorige („%2“).").arg(a(), lastOrdinalText_),
                       ordinalElement(), ordinalLine());
        seenOrdinals_.insert(oz, sheetRow(st_.csv_row));
        lastOrdinal_ = parts;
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
        reportKindInsideWord();
        try {
            output_.position();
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
    CheckedLines lines_;
    d83::WriterContext ctx_;
    D83Output output_;
    tender::Findings& findings_;
    QHash<QString, int> seenOrdinals_; // OZ field -> its sheet row
    QStringList lastOrdinal_;
    QString lastOrdinalText_;
    RunFrontEnd& frontEnd_;
    std::function<void(const QString&)> fatal_;
};

QString classicNeedsOwnLayoutMessage()
{
    return QStringLiteral("GAEB 90 klassisch wird nur aus Tabellen mit der Zeile „Position-Nr.“ und festen Spalten geschrieben. "
                          "Für eine Tabelle mit eigenen Spalten bitte GAEB 90 vollständig oder GAEB DA XML wählen.");
}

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
        tempCsv_.create();
        tempCsvPath_ = tempCsv_.path();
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
    // The classic layout is written from the rows of the program's own
    // layout; a sheet read by its columns goes through the tender model.
    if (tender_.format() == OutputFormat::D83Classic && tender_.columnMapping()) {
        outcome_ = Outcome::Refused;
        frontEnd_.showMessage(classicNeedsOwnLayoutMessage());
        return;
    }
    outcome_ = Outcome::Running;
    writtenFileErrors_ = 0;
    state_.resetForRun();
    if (!exportSheet())
        return;

    if (!checkCells())
        return;

    frontEnd_.setButtonsEnabled(false, false);
    d83::TenderEntries tender = entries;
    tender.lv_info = platform::composed(entries.lv_info);
    tender.project_name = platform::composed(entries.project_name);
    tender.client_name = platform::composed(entries.client_name);
    tender.run_date = tender_.clock().today();
    findings_.clear();
    if (tender_.format() == OutputFormat::D83Classic)
        runClassic(tender);
    else
        runModel(tender);
}

void ConversionRun::judgeWrittenFile()
{
    outcome_ = Outcome::Finished;
    for (const tender::Finding& finding : findings_) {
        if (finding.severity == tender::Severity::Error)
            ++writtenFileErrors_;
    }
    if (writtenFileErrors_ == 0)
        return;
    tender::Finding failed;
    failed.severity = tender::Severity::Error;
    failed.text = QStringLiteral("Die geschriebene Datei besteht die Prüfung nicht (%1 Fehler). Sie bleibt erhalten, die Umsetzung ist "
                                 "aber nicht gelungen.")
                      .arg(writtenFileErrors_);
    findings_.push_back(failed);
}

void ConversionRun::endWalk()
{
    frontEnd_.walkFinished();
    state_.run_active = false;
    if (!findings_.empty())
        frontEnd_.showFindings(findings_);
}

// A write that failed: the output keeps what it held, the records written
// are kept beside it.
void ConversionRun::endIncomplete(const std::exception& e)
{
    frontEnd_.showMessage(withKeptRecords(platform::describe(e), state_.d83_file.abandon()));
    outcome_ = Outcome::Incomplete;
}

void ConversionRun::runClassic(const d83::TenderEntries& tender)
{
    try {
        csvReader_.load(tempCsvPath_, platform::regional().listSeparator);
    } catch (const std::exception& e) {
        frontEnd_.showMessage(platform::report(QStringLiteral("csvReader, Problem beim Laden von %1").arg(tempCsvPath_), e));
    }
    tempCsv_.remove();

    RecordRun records(state_, csvReader_, session_.excel_sheet.get(), tender, findings_, frontEnd_,
                      [this](const QString& message) { endFatally(message); });
    if (!records.checkFirstPositionCell() || !records.fitOrdinals() || !records.writeHeader())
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
        // The rows are all read: the check of the whole file does not need
        // them, so their memory is free for it.
        csvReader_ = gridstore::CsvTable(5);
        records.checkWrittenLines();
        judgeWrittenFile();
    } catch (const std::exception& e) {
        endIncomplete(e);
    }
    endWalk();
}

// The complete layout and GAEB DA XML are rendered from the tender model,
// built from the sheet held in memory: the exported file is not read.
void ConversionRun::runModel(const d83::TenderEntries& tender)
{
    tempCsv_.remove();
    ModelRun model(state_, session_.excel_sheet.get(), tender, tender_.format(), tender_.creationTime(), findings_, frontEnd_,
                   [this](const QString& message) { endFatally(message); });
    if (tender_.columnMapping())
        model.readColumns(&*tender_.columnMapping());
    if (!model.checkFirstPositionCell())
        return;
    frontEnd_.walkStarted();
    state_.run_active = true;
    if (!model.build())
        return;
    try {
        model.write();
        judgeWrittenFile();
    } catch (const platform::EInternalError& e) {
        endFatally(platform::describe(e) + QStringLiteral("\n\nProgrammabbruch!"));
        return;
    } catch (const std::exception& e) {
        endIncomplete(e);
    }
    endWalk();
}

} // namespace conversion
