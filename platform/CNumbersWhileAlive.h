#pragma once
// libxlsxwriter prints numbers with printf, which follows LC_NUMERIC: under
// German settings 12.5 would be written as "12,5". While an instance lives,
// numbers are printed the C way; the previous setting comes back after.

#include <clocale>
#include <string>

namespace platform {

class CNumbersWhileAlive {
public:
    CNumbersWhileAlive() : saved_(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
    ~CNumbersWhileAlive() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CNumbersWhileAlive(const CNumbersWhileAlive&) = delete;
    CNumbersWhileAlive& operator=(const CNumbersWhileAlive&) = delete;

private:
    std::string saved_;
};

} // namespace platform
