#pragma once
// The file types step 4's save dialog offers for the request file, named
// with the words steps 4 and 5 show beside the file name, in the order
// listed there: each names the layout the run writes and the
// extension a name typed without one receives. A further output format
// is one more entry here.

#include "conversion/OutputFormat.h"
#include "d83/Layout.h"

#include <QString>

#include <vector>

namespace wizard {

struct RequestFileType {
    // The entry of the dialog's type list, with its pattern.
    QString filter;
    d83::Layout layout;
    // Without the point.
    QString extension;
    // The format the run writes (GAEB 90 in `layout`, or GAEB DA XML).
    conversion::OutputFormat format = conversion::OutputFormat::D83Classic;
};

// The types in the order of the list; the first is preselected.
const std::vector<RequestFileType>& requestFileTypes();

// The types as the dialog's filter list ("A (*.d83);;B (*.d83)").
QString requestFileFilter();

// The type of a filter entry the dialog reports; the first type for an
// entry that is not in the list.
const RequestFileType& requestFileType(const QString& filter);
// The type that writes `format`.
const RequestFileType& requestFileType(conversion::OutputFormat format);

} // namespace wizard
