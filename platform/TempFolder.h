#pragma once

#include <QString>

namespace platform {

// The user's temporary folder: $TMPDIR when it names a folder the user can
// create files in, else the system's (/tmp) when that is one; empty when
// neither is usable. A TMPDIR that names a file, a missing or a read-only
// folder is passed over, so that temporary files never land in the
// current folder or beside the output.
QString systemTempFolder();

// Creates a new folder with a unique name below `parent` that only the
// current user may enter, read or write. Returns its full name, or an empty
// string (with `error` set) when it cannot be created.
QString createPrivateFolder(const QString& parent, const QString& prefix, QString* error = nullptr);

// The user's own folder `{parent}/{prefix}{user id}`, which every run uses
// again. It is created with owner-only rights when missing. When the name
// exists but is no folder of the user's with owner-only rights (or is a
// symbolic link), someone else may have planted it: a fresh private folder
// is made instead (see createPrivateFolder). Returns an empty string (with
// `error` set) when neither can be had.
QString userPrivateFolder(const QString& parent, const QString& prefix, QString* error = nullptr);

} // namespace platform
