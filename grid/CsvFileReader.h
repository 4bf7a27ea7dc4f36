#pragma once
// Reading a CSV file of the grid's dialect: one row per line (lines as
// TextLineReader gives them, decoded from code page 1252), one field per
// csv::split. The grid's LoadFromCSV and the widget-free CsvTable both load
// through this one function, so what they hold after loading cannot differ.

#include <QChar>
#include <QString>

#include <functional>

namespace gridstore {

// What readCsvFile hands on, in file order.
class CsvReceiver {
public:
    virtual ~CsvReceiver() = default;
    // The file exists and is about to be read: what was loaded before goes.
    virtual void clear() = 0;
    // Line `row` (counted from 0) comes next; csv::fieldCount gives it
    // `fieldCount` fields.
    virtual void beginLine(int row, int fieldCount) = 0;
    // One field of line `row`. A quote left open makes the splitting go on
    // after it, so `column` may reach past fieldCount - 1. Equal texts of
    // one file come as copies of one shared string.
    virtual void field(int column, int row, QString text) = 0;
    // Every field of line `row` has come.
    virtual void endLine(int /*row*/) {}
};

// Progress of a load: `progression` counts the characters of the lines read
// so far plus two per line (their line breaks), `total` is the file's size
// in bytes (at most INT_MAX). After the last line (total, total) is reported.
using CsvProgress = std::function<void(int progression, int total)>;

// Reads `path` into `receiver`, reporting progress after every line. A name
// that is no file changes nothing; a file that cannot be opened is cleared
// and nothing more; a read error raises platform::EInOutError after the
// lines read so far.
void readCsvFile(const QString& path, QChar separator, CsvReceiver& receiver, const CsvProgress& progress);

} // namespace gridstore
