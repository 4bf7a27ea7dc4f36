#pragma once
// Failures travel as exceptions that carry a kind (the name of their class)
// and a text, so that every report can read "{kind} : {text}".

#include <QString>
#include <exception>
#include <string>

namespace platform {

class Error : public std::exception {
public:
    Error(QString kind, QString text);
    const QString& kind() const { return kind_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString kind_;
    QString text_;
    std::string what_;
};

// Reading or writing a file failed.
class EInOutError : public Error {
public:
    explicit EInOutError(const QString& text) : Error(QStringLiteral("EInOutError"), text) {}
};

// A value could not be turned into what a field needs.
class EConvertError : public Error {
public:
    explicit EConvertError(const QString& text) : Error(QStringLiteral("EConvertError"), text) {}

protected:
    EConvertError(const QString& kind, const QString& text) : Error(kind, text) {}
};

// The spreadsheet host refused an operation or could not read a workbook.
class ESpreadsheetError : public Error {
public:
    explicit ESpreadsheetError(const QString& text) : Error(QStringLiteral("ESpreadsheetError"), text) {}
};

// The program broke one of its own rules (a record of the wrong length);
// what it was about to write is not written.
class EInternalError : public Error {
public:
    explicit EInternalError(const QString& text) : Error(QStringLiteral("EInternalError"), text) {}
};

// The kind of any caught exception: the class name for ours, a fixed
// name for the standard library's.
QString errorKind(const std::exception& e);
QString errorText(const std::exception& e);

// "{kind} : {text}", the form in which every caught failure is reported.
QString describe(const std::exception& e);

// "{lead}\n\n{kind} : {text}"
QString report(const QString& lead, const std::exception& e);

} // namespace platform
