#pragma once
// The conformity check of a GAEB 90 request file (phase 83), written by this
// program or by anyone: what a strict reader would refuse (errors) or read
// otherwise than meant (warnings), each with its line, record type and
// columns. The findings come in the order of the lines.

#include "check/Finding.h"

#include <QByteArray>
#include <QString>

namespace check {

Findings checkRequestBytes(const QByteArray& bytes);

// Throws platform::EInOutError, naming the file and the reason, when the
// file cannot be read.
Findings checkRequestFile(const QString& path);

// True when one of the findings is an error.
bool hasError(const Findings& findings);

} // namespace check
