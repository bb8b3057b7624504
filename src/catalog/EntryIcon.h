#pragma once

#include <QString>

// The Icon key of the desktop entry at a path, as written: a theme icon name
// or an absolute path. Empty when the entry cannot be read or names none.
namespace EntryIcon {

QString iconOf(const QString& entryPath);

} // namespace EntryIcon
