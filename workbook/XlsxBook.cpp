#include "workbook/XlsxBook.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>

namespace workbook {

XlsxBook::XlsxBook(const QString& path, const QString& failure) : XlsxBook(path, failure, false) {}

XlsxBook::XlsxBook(const QString& path, const QString& failure, bool rowByRow) : path_(path), failure_(failure)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(folder.constData());
    options.constant_memory = rowByRow ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(file.constData(), &options);
    if (!book_)
        fail(QStringLiteral("Die Arbeitsmappe kann nicht angelegt werden."));
}

XlsxBook::~XlsxBook()
{
    if (book_) {
        workbook_close(book_);
        QFile::remove(path_);
    }
}

lxw_worksheet* XlsxBook::addSheet(const char* name)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name);
    if (!sheet)
        fail(QStringLiteral("Das Blatt „%1“ kann nicht angelegt werden.").arg(QString::fromUtf8(name)));
    return sheet;
}

void XlsxBook::check(lxw_error error) const
{
    if (error != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(error)));
}

void XlsxBook::fail(const QString& cause) const
{
    throw platform::EInOutError(failure_.arg(path_, cause));
}

void XlsxBook::close()
{
    lxw_workbook* book = book_;
    book_ = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(path_);
        fail(QString::fromUtf8(lxw_strerror(error)));
    }
}

} // namespace workbook
