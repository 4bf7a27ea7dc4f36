#pragma once
// The conformity check of a request file (phase 83) or an offer (phase
// 84), written by this program or by anyone: what a strict reader would
// refuse (errors) or read otherwise than meant (warnings), each with its
// line, record type and columns. The findings come in the order of the
// lines. A GAEB DA XML document (.x83, .x84) goes to the X83 check,
// anything else is read as GAEB 90 records (.d83, .d84).

#include "check/OfferRules.h"
#include "tender/Finding.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace check {

// `phase` is the exchange phase the file is checked as: 83 (a request) or
// 84 (an offer, whose items carry prices that add up). `request`, for an
// offer, gives the kinds (and quantities) of the request's items, which
// the sums of an offer depend on.
tender::Findings checkRequestBytes(const QByteArray& bytes, int phase = 83, const RequestItems* request = nullptr);

// Throws platform::EInOutError, naming the file and the reason, when the
// file cannot be read.
tender::Findings checkRequestFile(const QString& path);

// True when one of the findings is an error.
bool hasError(const tender::Findings& findings);

// The most a request file may have for the check to read it.
inline constexpr qint64 kRequestMostBytes = qint64(256) * 1024 * 1024;

// The whole file; throws platform::EInOutError, naming the file and the
// reason, when it cannot be read: no such file, a folder, anything else
// that is no regular file (a device such as /dev/zero, a pipe), or more
// than kRequestMostBytes.
QByteArray requestFileBytes(const QString& path);

// The first findings of each rule, and in place of the rest one finding at
// the first of them that says how many there are: a file broken the same
// way everywhere would otherwise bury everything else.
inline constexpr int kMostPerRule = 20;
// `leftOut`: per rule, further findings that are not in `findings` and come
// after all of that rule's there (a check that drops them as they come,
// once more than kMostPerRule + 1 of the rule are ahead of them); they
// count in the finding that says how many there are.
tender::Findings capPerRule(const tender::Findings& findings, const QHash<QString, int>& leftOut = {});

} // namespace check
