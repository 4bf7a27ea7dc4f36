#pragma once
// What a compound file holds, told by the names in its directory. Both the
// old binary workbooks (.xls) and Office files encrypted with a password
// are compound files, so the signature alone cannot tell them apart.

#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace excel {

// True when `head` starts with the signature of compound files.
bool hasCompoundFileSignature(const QByteArray& head);

// The names of all entries in the directory of the compound file on
// `device`, or nothing when its header or directory chain is damaged.
std::optional<QStringList> compoundFileEntries(QIODevice& device);

enum class CompoundFileKind {
    Encrypted,   // an encrypted Office package (EncryptionInfo, EncryptedPackage)
    OldWorkbook, // a binary workbook (Workbook, Book), or a directory beyond reading
    Other,       // a document of another program
};

// Reads the directory of the file at `path`. When the directory cannot be
// read, the file is searched for the encryption streams' names, so that an
// encrypted package is never taken for an old workbook.
CompoundFileKind classifyCompoundFile(const QString& path);

} // namespace excel
