#pragma once
// The wait cursor for as long as a piece of work in the window's own thread
// lasts (opening a workbook, a LibreOffice conversion); the cursor before it
// comes back when the scope ends, also through an exception.

namespace platform {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace platform
