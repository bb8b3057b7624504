#pragma once

#include "catalog/DesktopEntryFile.h"
#include "platform/linux/GObjectPtr.h"

#include <QString>
#include <gio/gdesktopappinfo.h>
#include <optional>

// Finding and loading desktop entries with GIO.
namespace DesktopEntries {

// The path of the entry that wins the lookup of `desktopId` over the
// application folders and their subfolders (XDG precedence), whether or not
// it opens as an application; empty when no folder has one.
QString winningPath(const QString& desktopId);

// The entry at `path`, when GIO loads it as an application that would be
// shown and it is not hidden; null otherwise.
GObjectPtr<GDesktopAppInfo> loadApplication(const QString& path);

// Whether loadApplication(path) would load the entry, answered by the
// catalogue's reading of entries, which agrees with GIO's: GIO's first use
// indexes every application folder and loads its modules, which a lookup
// made while the window first paints should not pay.
bool opensAsApplication(const QString& path);
// The entry at `path`, read the same way, when it opens as an application.
std::optional<DesktopEntryFile> readApplication(const QString& path);

// The desktop file ID of an entry path below an application folder; empty
// when the path is not an entry's.
QString idOfPath(const QString& path);

} // namespace DesktopEntries
