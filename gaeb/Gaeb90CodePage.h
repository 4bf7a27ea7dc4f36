#pragma once
// The code page a GAEB 90 file is written in. GAEB 90 prescribes code
// page 850, but files of older programs come in Windows-1252 or in code
// page 437; their umlauts then read as other characters („Stõrke pr³fen“
// where „Stärke prüfen“ was written). The bytes decide: each reading of
// the bytes above 127 is weighed by how much it looks like German text,
// and another code page is taken only where it reads clearly better.
// Files that read the same or about as well stay code page 850.

#include "platform/CodePage.h"

#include <QByteArrayView>
#include <QString>

namespace gaeb {

platform::CodePage gaeb90CodePage(QByteArrayView bytes);

// "Codepage 850 (DOS)", "Codepage 1252 (Windows)", "Codepage 437 (DOS, US)".
QString codePageName(platform::CodePage page);

// The finding's text for a file not in code page 850.
QString notCp850Text(platform::CodePage page);

} // namespace gaeb
