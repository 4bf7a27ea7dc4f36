#pragma once
// LibreOffice as the converter of workbook formats our readers do not know:
// found on PATH under its own names only, run headless as a separate
// process group with a profile of its own, its output captured, stopped
// when it takes too long.

#include <QString>

#include <chrono>

namespace excel {

// The Debian package that brings a headless LibreOffice Calc.
inline constexpr const char* kOfficePackage = "libreoffice-calc-nogui";

// The full name of `soffice` (else `libreoffice`) found on PATH; empty when
// neither is installed.
QString findOfficeProgram();

// How long one conversion may take; two minutes unless set otherwise.
std::chrono::milliseconds officeTimeLimit();
// Sets the limit and returns the one before (tests use a short one).
std::chrono::milliseconds setOfficeTimeLimit(std::chrono::milliseconds limit);

struct OfficeRun {
    enum class Outcome {
        Finished,      // the program ended by itself; see exitCode
        FailedToStart, // output says why
        TimedOut,      // stopped after officeTimeLimit()
    };
    Outcome outcome = Outcome::FailedToStart;
    int exitCode = -1;
    // Standard output and error together, its last 64 KiB at most.
    QString output;
};

// Has `program` convert the file `input` to .xlsx into `outputFolder`,
// with its user profile in `profileFolder` (created by the program). With
// an `inputFilter` the file is read by that import filter only; without,
// the program tells the format itself. The installed wait servicing
// (OfficeWait.h) runs while it works.
OfficeRun runOfficeConversion(const QString& program, const QString& input, const QString& outputFolder, const QString& profileFolder,
                              const QString& inputFilter = QString());

} // namespace excel
