#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The one rule for reading a desktop entry file, shared by the scan and the
// lookup of an ID: an application folder may hold anything under an entry's
// name, and neither a FIFO (which would block the open) nor a device or a huge
// file (which would be read until memory runs out) may hold the program.
namespace EntryFiles {

// Larger entries are skipped with a warning: real ones are a few kilobytes.
inline constexpr qint64 maxSize = 1024 * 1024;

// Opens `name` relative to the folder descriptor `folder` (AT_FDCWD for a path)
// without blocking, links followed. Invalid, with a warning naming `path` where
// the file is there but is not one to read, when it cannot be opened, is not a
// regular file or is larger than maxSize.
UniqueFd open(int folder, const char* name, const QString& path);

// The whole entry, under the same rule; none when it is not one to read.
std::optional<QByteArray> read(int folder, const char* name, const QString& path);
// The same into `bytes`, whose storage serves the next entry too; false when
// it is not one to read.
bool read(int folder, const char* name, const QString& path, QByteArray& bytes);

// Whether the entry at `path` would be read.
bool isReadable(const QString& path);

} // namespace EntryFiles
