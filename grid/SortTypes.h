#pragma once
// How the grid sorts: the comparison style, the direction and case handling.

#include <cstdint>

enum TSortStyle : std::uint8_t { ssAutomatic, ssAlphabetic, ssNumeric, ssDate };
enum TSortDirection : std::uint8_t { sdAscending, sdDescending };

struct TSortOptions {
    TSortStyle SortStyle = ssAutomatic;
    TSortDirection SortDirection = sdAscending;
    // false: letters a to z are folded to upper case before comparing.
    bool SortCaseSensitive = true;
};
