#pragma once
// TFullGrid: the string grid component of the program. On top of the plain
// string grid it loads delimited text (CSV), keeps a minimum row count for
// deleting, and reports loading progress.

#include "grid/StringGrid.h"

#include <functional>

class TFullGrid;

// Progress of a file operation: Progression of Total (bytes or cells).
using TProgress = std::function<void(TFullGrid* Sender, int Progression, int Total)>;

class TFullGrid : public TStringGrid {
    Q_OBJECT

public:
    explicit TFullGrid(QWidget* parent = nullptr);
    ~TFullGrid() override;

    // Removes every row from max(FixedRows + 1, RowCountMin) on and empties
    // the data rows that stay (from column FixedCols on).
    virtual void Clear();

    // Clears the grid and loads a CSV file, one row per line and one column
    // per field, the file's text in code page 1252. A missing file changes
    // nothing; a file that cannot be opened leaves the grid cleared; a read
    // error raises platform::EInOutError and keeps the rows read so far.
    void LoadFromCSV(const QString& FileName, QChar Separator);

    // Removes row ARow (the rows below move up), or empties it from column
    // FixedCols on when no row may be removed.
    void DeleteRow(int ARow);

    // Rows that deleting never goes below; 0 for no minimum.
    int RowCountMin() const { return FRowCountMin; }
    void setRowCountMin(int value);

    TNotifyEvent BeforeDelete;
    TProgress OnLoadProgress;

private:
    int FRowCountMin = 0;
};
