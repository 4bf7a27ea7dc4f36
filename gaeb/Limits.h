#pragma once
// What a reader takes from a file at most, so that a hostile or broken
// file costs bounded time and memory and ends in a message.

#include <QtGlobal>

namespace gaeb {

// Larger files are refused before they are read into memory.
constexpr qint64 kMostFileBytes = qint64(256) * 1024 * 1024;
// Elements nested deeper than this end the reading of a GAEB DA XML file.
constexpr int kMostXmlDepth = 64;
// Levels of categories in a bill of quantities (GAEB allows five plus lots).
constexpr int kMostLevels = 16;

} // namespace gaeb
