/*
 * Wraps one libxlsxwriter workbook so that every failure becomes a platform::EInOutError built
 * from the owner's failure text, the path and a German cause. The constructor opens the book with
 * its temporary files in the target folder. check and fail turn errors into throws, and close
 * writes the file once. The book pointer also marks the book as still open: close clears it before
 * closing, so the destructor only closes and removes a book that close never reached.
 */
#include "workbook/XlsxBook.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>

namespace workbook {
namespace {

// The writer's failures in German; its own texts are English.
QString germanText(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("Die Datei kann nicht angelegt werden (fehlt die Schreibberechtigung, oder ist der Name ein Ordner?).");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("Eine Hilfsdatei neben der Arbeitsmappe kann nicht geschrieben oder gelesen werden.");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("Das ZIP-Archiv der Arbeitsmappe kann nicht geschrieben werden (ist der Datenträger voll?).");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("Ein Text ist länger, als eine Zelle fassen kann (32767 Zeichen).");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral(
            "Eine Zeile oder Spalte liegt außerhalb dessen, was ein Tabellenblatt fasst (1048576 Zeilen, 16384 Spalten).");
    default:
        break;
    }
    // Any error without its own text is named by its number.
    return QStringLiteral("Fehler %1 beim Schreiben der Arbeitsmappe.").arg(int(error));
}

} // namespace

XlsxBook::XlsxBook(const QString& path, const QString& failure) : XlsxBook(path, failure, false) {}

XlsxBook::XlsxBook(const QString& path, const QString& failure, bool rowByRow) : path_(path), failure_(failure)
{
    const QByteArray file = QFile::encodeName(path);
    // A relative path's folder is made absolute, so the temporary files go beside the workbook.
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
    // A book still set here was never passed to close(). Closing it flushes a file that is then
    // removed, so no half-written workbook remains.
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
        fail(germanText(error));
}

void XlsxBook::fail(const QString& cause) const
{
    throw platform::EInOutError(failure_.arg(path_, cause));
}

void XlsxBook::close()
{
    lxw_workbook* book = book_;
    // The pointer is cleared before workbook_close, which frees the book even when it fails, so
    // the destructor does not close it a second time.
    book_ = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        // A failed close removes whatever it left on disk before throwing.
        QFile::remove(path_);
        fail(germanText(error));
    }
}

} // namespace workbook
