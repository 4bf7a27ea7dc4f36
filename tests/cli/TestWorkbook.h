#pragma once
// Tender workbooks written with libxlsxwriter at test time, so that every
// workbook of the command-line tests reads as code: cells are given by
// their sheet row (counted from 1) from column A on.

#include <QString>

#include <initializer_list>
#include <map>
#include <variant>
#include <vector>

namespace clitest {

// One cell: a text, a number, or nothing (an empty text leaves the cell empty).
struct Cell {
    Cell() = default;
    Cell(const char* utf8) : value(QString::fromUtf8(utf8)) {}
    Cell(const QString& text) : value(text) {}
    std::variant<std::monostate, QString, double> value;
};

// A number cell; the engine shows it in the regional format (12.5 as "12,5").
Cell num(double value);

class TestSheet {
public:
    explicit TestSheet(QString name) : name_(std::move(name)) {}

    // The cells of one sheet row, from column A on.
    TestSheet& row(int sheetRow, std::initializer_list<Cell> cells);

    const QString& name() const { return name_; }
    const std::map<int, std::vector<Cell>>& rows() const { return rows_; }

private:
    QString name_;
    std::map<int, std::vector<Cell>> rows_;
};

class TestWorkbook {
public:
    // Adds a sheet; the first one added is active unless setActive says otherwise.
    TestSheet& addSheet(const QString& name);
    // The sheet (counted from 0) that is active when the file is saved.
    void setActive(int index) { active_ = index; }

    // Writes the .xlsx file; returns an empty text on success, else what failed.
    QString save(const QString& path) const;

private:
    std::vector<TestSheet> sheets_;
    int active_ = 0;
};

} // namespace clitest
