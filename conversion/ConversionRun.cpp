#include "conversion/ConversionRun.h"

#include "conversion/SheetExport.h"
#include "d83/Fields.h"
#include "d83/GroupRecords.h"
#include "d83/HeaderRecords.h"
#include "d83/PositionRecords.h"
#include "d83/Quantity.h"
#include "d83/TextRecords.h"
#include "grid/FullGrid.h"
#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QDate>

namespace conversion {
namespace {

// The loaded rows as the record writers read them.
class GridRows : public d83::RowSource {
public:
    explicit GridRows(const TFullGrid& grid) : grid_(grid) {}
    QString cell(int column, int row) const override { return grid_.Cells(column, row); }
    int rowCount() const override { return grid_.RowCount(); }

private:
    const TFullGrid& grid_;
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

// Marks the run as under way for as long as it lasts, so that a press of
// "&Datei erstellen" while the export services the event queue is ignored.
class RunGuard {
public:
    RunGuard(ConversionRun::Outcome& outcome) : outcome_(outcome) { outcome_ = ConversionRun::Outcome::Running; }
    ~RunGuard()
    {
        if (outcome_ == ConversionRun::Outcome::Running)
            outcome_ = ConversionRun::Outcome::Fatal;
    }

private:
    ConversionRun::Outcome& outcome_;
};

QString sheetRowMessage(const QString& pattern, int sheetRow)
{
    return pattern.arg(sheetRow);
}

}  // namespace

ConversionRun::ConversionRun(TFullGrid& csvReader, RunFrontEnd& frontEnd, d83::RunState& state, excel::Session& session)
    : csvReader_(csvReader), frontEnd_(frontEnd), state_(state), session_(session)
{
}

void ConversionRun::CreateLauf(const TenderInput& input)
{
    // A run happens once; only a failed export may be tried again.
    if (outcome_ != Outcome::NotRun && outcome_ != Outcome::ExportFailed)
        return;
    RunGuard guard(outcome_);
    d83::RunState& st = state_;

    // 1. A fresh state.
    st.resetForRun();

    // 2. Export.
    ExportResult exported;
    try {
        tempCsvPath_ = makeTempCsvPath();
        exported = ExportSheet(tempCsvPath_, session_, st, frontEnd_);
    } catch (const std::exception& e) {
        session_.excel_app.reset();
        exported.failure = platform::describe(e);
    }
    if (!exported.ok) {
        outcome_ = Outcome::ExportFailed;
        frontEnd_.showMessage(QStringLiteral("Die Tabelle konnte nicht exportiert werden.\n\n") + exported.failure);
        return;
    }

    // 3. No more presses from here on.
    frontEnd_.setButtonsEnabled(false, false);

    // 4. Load.
    try {
        csvReader_.LoadFromCSV(tempCsvPath_, platform::regional().listSeparator);
    } catch (const std::exception& e) {
        frontEnd_.showMessage(platform::report(QStringLiteral("csvReader, Problem beim Laden von %1").arg(tempCsvPath_), e));
    }

    const GridRows rows(csvReader_);
    const SheetCells sheet(session_.excel_sheet.get());
    const d83::TenderHeader header{input.lv_info,    input.project_name, input.client_name,
                                   input.vat_percent, input.oz_start_row, QDate::currentDate()};
    d83::WriterContext ctx{st, rows, sheet, header, frontEnd_};
    const auto sheetRow = [&st](int gridRow) { return st.headline_rows + gridRow + 1; };
    const auto fatal = [this](const QString& msg) {
        outcome_ = Outcome::Fatal;
        frontEnd_.RausNachFehler(msg);
    };

    // 5. Header records.
    try {
        d83::create0csv(ctx);
        d83::create1csv(ctx);
        d83::create2csv(ctx);
        d83::create3csv(ctx);
        st.record_number = 5;
    } catch (const std::exception&) {
        fatal(QStringLiteral("Fehler beim Erstellen von Kopfdaten!\rProgrammabbruch"));
        return;
    }

    // 6. Progress display.
    frontEnd_.walkStarted();
    st.run_active = true;

    // 7. The note block standing above the first position: only the rows
    // above it are looked at.
    const int lastLeadingRow = input.oz_start_row - st.headline_rows - 2;
    int noteRow = -1;
    for (int r = 0; r <= lastLeadingRow; ++r) {
        if (d83::isNoteMarker(rows.cell(0, r))) {
            noteRow = r;
            break;
        }
    }
    if (noteRow >= 0) {
        try {
            d83::create20csv(ctx);
            for (; noteRow <= rows.rowCount(); ++noteRow) {
                if (!d83::isNoteMarker(rows.cell(0, noteRow)) || rows.cell(1, noteRow).isEmpty() || !rows.cell(2, noteRow).isEmpty())
                    break;
                const QString text = d83::trimControls(rows.cell(1, noteRow));
                st.row_text.clear();
                if (!text.isEmpty()) {
                    st.row_text = d83::ANSI2ASCII(text);
                    d83::LangText26(ctx, st.row_text);
                }
                frontEnd_.showRow(noteRow);
            }
        } catch (const std::exception&) {
            st.run_active = false;
            fatal(sheetRowMessage(QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\rin der Zeile %1\n\nProgrammabbruch!"),
                                  sheetRow(noteRow)));
            return;
        }
    }

    // 8. The first group, found above the first position.
    if (!st.first_group_oz.isEmpty() && !st.first_group_title.isEmpty()) {
        try {
            --st.record_number;
            d83::create11csv(ctx);
        } catch (const std::exception& e) {
            frontEnd_.showMessage(platform::report(QStringLiteral("1. LV-Gruppe"), e));
        }
    }

    // 9. The first position.
    st.csv_row = 0;
    while (rows.cell(0, st.csv_row) != st.first_oz && st.csv_row <= rows.rowCount())
        ++st.csv_row;
    if (rows.cell(0, st.csv_row) != st.first_oz) {
        st.run_active = false;
        fatal(QStringLiteral("Die erste Positionsnummer %1\n wurde im csvReader nicht gefunden.\ncsvReader-Zeile:\n%2\nProgrammabbruch!")
                  .arg(st.first_oz, rows.cell(0, st.csv_row)));
        return;
    }

    // 10. The row walk.
    try {
        for (;;) {
            const auto a = [&] { return rows.cell(0, st.csv_row); };
            const auto b = [&] { return rows.cell(1, st.csv_row); };
            const auto c = [&] { return rows.cell(2, st.csv_row); };
            const auto d = [&] { return rows.cell(3, st.csv_row); };

            if (d83::isNoteMarker(a()) && !b().isEmpty() && c().isEmpty() && d().isEmpty()) {
                try {
                    if (st.note_pending)
                        d83::create20csv(ctx);
                    d83::create26hinwcsv(ctx);
                } catch (const std::exception&) {
                    st.error_type = 20;
                    st.run_active = false;
                    fatal(sheetRowMessage(QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\rin der Zeile %1\n\nProgrammabbruch!"),
                                          sheetRow(st.csv_row)));
                    return;
                }
            }
            if (st.first_group_oz.isEmpty() && !a().isEmpty() && !d83::isNoteMarker(a()) && !b().isEmpty() && c().isEmpty() &&
                d().isEmpty()) {
                st.in_position = false;
                try {
                    d83::create11csv(ctx);
                } catch (const std::exception&) {
                    st.error_type = 11;
                    st.run_active = false;
                    fatal(sheetRowMessage(QStringLiteral("LV-Gruppen-Verarbeitungsfehler, Typ 11\rin der Zeile %1\n\nProgrammabbruch!"),
                                          sheetRow(st.csv_row)));
                    return;
                }
            }
            if (!a().isEmpty() && !c().isEmpty() && !d().isEmpty()) {
                st.in_position = true;
                try {
                    d83::create21csv(ctx);
                } catch (const d83::EInvalidQuantity& e) {
                    st.error_type = 21;
                    st.run_active = false;
                    fatal(QStringLiteral("Ungültige Menge \"%1\" in der Zeile %2\n\nProgrammabbruch!").arg(e.quantity()).arg(sheetRow(st.csv_row)));
                    return;
                } catch (const std::exception&) {
                    st.error_type = 21;
                    st.run_active = false;
                    fatal(sheetRowMessage(QStringLiteral("Kritischer Verarbeitungsfehler, Typ 21\nin der Zeile %1\n\nProgrammabbruch!"),
                                          sheetRow(st.csv_row)));
                    return;
                }
            }
            if (a().isEmpty() && !c().isEmpty() && !d().isEmpty()) {
                st.run_active = false;
                fatal(sheetRowMessage(QStringLiteral("Fehlende Positionsnummer in der Zeile %1\n\nProgrammabbruch!"), sheetRow(st.csv_row)));
                return;
            }
            if (a().isEmpty() && !b().isEmpty() && st.in_position) {
                try {
                    d83::create26csv(ctx);
                } catch (const std::exception&) {
                    st.error_type = 26;
                    st.run_active = false;
                    fatal(sheetRowMessage(QStringLiteral("Kritischer Verarbeitungsfehler, Typ 26\nin der Zeile %1\n\nProgrammabbruch!"),
                                          sheetRow(st.csv_row)));
                    return;
                }
            }
            frontEnd_.showRow(st.csv_row);
            ++st.csv_row;
            if (st.csv_row > rows.rowCount())
                break;
        }

        // 11. Trailer.
        d83::create11csv(ctx);
        d83::create99csv(ctx);
        st.d83_file.finish();
        outcome_ = Outcome::Finished;
    } catch (const std::exception& e) {
        // The records not yet written stay missing; the file stays open
        // until the program ends.
        frontEnd_.showMessage(platform::describe(e));
        outcome_ = Outcome::Incomplete;
    }

    // 12. Finish.
    frontEnd_.walkFinished();
    st.run_active = false;
}

}  // namespace conversion
