#pragma once

#include <QString>

namespace platform {

// The user's temporary folder as the system reports it ($TMPDIR, else the
// system default); empty when the system reports none that exists.
QString systemTempFolder();

// Creates a new folder with a unique name below `parent` that only the
// current user may enter, read or write. Returns its full name, or an empty
// string (with `error` set) when it cannot be created.
QString createPrivateFolder(const QString& parent, const QString& prefix, QString* error = nullptr);

} // namespace platform
