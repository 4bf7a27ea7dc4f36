#pragma once
// A GAEB file as the input of a conversion: read into the tender model,
// written as a workbook in the sheet layout the run reads, in a private
// folder of its own, with the entries of step 3 (LV information, project,
// client, currency, VAT rate, row of the first position) taken from the
// file. The front ends then open that workbook as any other; the folder is
// removed with the ImportedGaebFile (and on an interrupting signal).

#include "d83/TenderEntries.h"
#include "gaeb/GaebFile.h"
#include "platform/ExitCleanup.h"
#include "tender/Finding.h"
#include "tender/Tender.h"
#include "workbook/TenderWorkbook.h"

#include <QString>
#include <QStringList>

namespace workbook {

// Whether the file is a GAEB file (GAEB 90, GAEB DA XML, or GAEB 2000,
// which the reader names and refuses), judged by its first bytes. A file
// named as a CSV workbook is a workbook whatever its first line holds.
bool isGaebFile(const QString& path);

// The entries of step 3 as the file gives them, fitted to their limits.
struct GaebEntries {
    d83::TenderEntries entries;
    // What had to be fitted or was missing, in German, one line each
    // ("Die LV-Information der Datei ist länger als 40 Zeichen; …").
    QStringList notes;
};

// From the file's header and the sheet row of the first position (0: none,
// the default row stays).
GaebEntries entriesOf(const tender::Header& header, int firstPositionRow);

// The header with the entries put in: what a workbook written for a run
// shows above its heading line.
void applyEntries(tender::Header& header, const d83::TenderEntries& entries);

// The reader's findings with the same rule and text taken together: one
// finding per kind, at its first place, with the count ("(3-mal)").
tender::Findings summarised(const tender::Findings& findings);

class ImportedGaebFile {
public:
    // Reads `gaebPath` and writes its workbook into a new private folder.
    // Throws platform::Error (a German text naming the file and the place)
    // when the file cannot be read or the workbook not be written.
    explicit ImportedGaebFile(const QString& gaebPath);
    ~ImportedGaebFile();
    ImportedGaebFile(const ImportedGaebFile&) = delete;
    ImportedGaebFile& operator=(const ImportedGaebFile&) = delete;

    const QString& gaebPath() const { return gaebPath_; }
    const gaeb::FileType& type() const { return type_; }
    const tender::Tender& tender() const { return tender_; }
    // The workbook, in the private folder.
    const QString& workbookPath() const { return workbookPath_; }
    const GaebEntries& entries() const { return entries_; }
    int firstPositionRow() const { return firstPositionRow_; }
    // The reader's findings (located in the GAEB file, one per kind),
    // then what the workbook cannot hold (one per kind, located in the sheet).
    const tender::Findings& findings() const { return findings_; }

private:
    QString gaebPath_;
    gaeb::FileType type_;
    tender::Tender tender_;
    QString folder_;
    platform::CleanupGuard onSignal_;
    QString workbookPath_;
    GaebEntries entries_;
    int firstPositionRow_ = 0;
    tender::Findings findings_;
};

// Writes the tender's workbook to `target` through a private file beside
// it, so that `target` holds a complete workbook or stays as it was.
// Returns what the workbook cannot hold. Throws platform::Error.
// `sourceName` names the GAEB file in a message about the bill.
WrittenWorkbook writeWorkbookFile(const tender::Tender& tender, const QString& target, const QString& sourceName = QString());

} // namespace workbook
