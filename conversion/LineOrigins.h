#pragma once
// Remembers for every record line written the sheet row it came from, so
// that what a check finds in a line can be tied back to the sheet.

#include "tender/Finding.h"
#include "d83/LineSink.h"

#include <functional>
#include <vector>

namespace conversion {

class LineOrigins : public d83::LineSink {
public:
    // `currentRow` gives the sheet row at hand when a line is written
    // (0 for lines that come from no row).
    LineOrigins(d83::LineSink& file, std::function<int()> currentRow) : file_(file), currentRow_(std::move(currentRow)) {}

    void writeLine(QByteArrayView line) override
    {
        file_.writeLine(line);
        rows_.push_back(currentRow_());
    }

    // The sheet row of line `line` (from 1); 0 when unknown.
    int rowOf(int line) const { return line >= 1 && line <= int(rows_.size()) ? rows_[size_t(line - 1)] : 0; }

    // Gives the findings about a file line without a sheet row the row of
    // that line.
    void tieToRows(tender::Findings& findings) const
    {
        for (tender::Finding& finding : findings) {
            if (finding.sheetRow == 0)
                finding.sheetRow = rowOf(finding.fileLine);
        }
    }

private:
    d83::LineSink& file_;
    std::function<int()> currentRow_;
    std::vector<int> rows_;
};

} // namespace conversion
