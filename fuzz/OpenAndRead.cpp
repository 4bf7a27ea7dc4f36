/*
 * Starts the engine, opens the file, reads the text of the first five columns of at most fifty
 * used rows of its active sheet, swallows platform::Error and quits the engine.
 */
#include "OpenAndRead.h"

#include "excel/Session.h"
#include "platform/Errors.h"

namespace fuzz {

void openAndRead(const QString& path)
{
    auto app = excel::Registry::start(excel::kProgId);
    try {
        auto book = app->WorkbooksOpen(path);
        auto sheet = book->ActiveSheet();
        const int rows = sheet->UsedRangeRowCount();
        for (int r = 1; r <= rows && r <= 50; ++r)
            for (int c = 1; c <= 5; ++c)
                (void)sheet->CellText(r, c);
    } catch (const platform::Error&) {
    }
    app->Quit();
}

} // namespace fuzz
