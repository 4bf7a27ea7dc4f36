#pragma once
// A workbook being written with libxlsxwriter: the one owner that the
// import workbook and the price comparison write through. Its temporary
// files go beside the workbook, in the caller's folder, rather than into a
// shared one; a workbook that is not closed by close() (a failure on the
// way) is closed and its half-written file removed. Every failure throws
// platform::EInOutError with the text the owner was given, "%1" the
// workbook's name and "%2" the cause.

#include <QString>

#include <xlsxwriter.h>

namespace workbook {

class XlsxBook {
public:
    // `failure`: "Die Arbeitsmappe %1 kann nicht geschrieben werden: %2".
    XlsxBook(const QString& path, const QString& failure);
    // With `rowByRow`, every sheet is written row by row as it is filled
    // (libxlsxwriter's constant memory mode: texts inline, rows only in
    // rising order), so that a sheet of many rows costs little memory.
    XlsxBook(const QString& path, const QString& failure, bool rowByRow);
    ~XlsxBook();

    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    lxw_workbook* get() const { return book_; }
    const QString& path() const { return path_; }

    lxw_worksheet* addSheet(const char* name);
    // Throws when `error` is one.
    void check(lxw_error error) const;
    [[noreturn]] void fail(const QString& cause) const;

    // Writes the file; throws (and removes it) when that fails.
    void close();

private:
    QString path_;
    QString failure_;
    lxw_workbook* book_ = nullptr;
};

} // namespace workbook
