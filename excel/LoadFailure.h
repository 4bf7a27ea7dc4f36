#pragma once
// Why a workbook file could not be read. The readers throw it without
// knowing the file's name; the loader turns it into the user's message.

#include <QString>

#include <exception>

namespace excel {

class LoadFailure : public std::exception {
public:
    enum class Reason {
        NotFound,       // no such file
        Unreadable,     // the system refused to read it; detail says why
        NotWorkbook,    // a file of another kind; detail says which where it is known
        Encrypted,      // protected by a password
        Damaged,        // detail says which part and what
        TooLarge,       // beyond the limits the engine holds
        ActiveChart,    // the active sheet is a chart sheet; detail is its name
        ActiveNotTable, // the active sheet is a dialog or macro sheet; detail is its name
        Unsupported,    // written in a way the engine does not read; detail says how
    };

    LoadFailure(Reason reason, QString detail = {}) : reason_(reason), detail_(std::move(detail)) {}
    Reason reason() const { return reason_; }
    const QString& detail() const { return detail_; }
    const char* what() const noexcept override { return "workbook could not be read"; }

    // The German message that names the file.
    QString message(const QString& path) const;

private:
    Reason reason_;
    QString detail_;
};

inline LoadFailure damaged(const QString& detail)
{
    return LoadFailure(LoadFailure::Reason::Damaged, detail);
}

} // namespace excel
