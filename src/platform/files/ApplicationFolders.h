#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The folders that hold desktop entries, in XDG precedence order (the first
// wins): $XDG_DATA_HOME/applications, then <dir>/applications for each entry
// of $XDG_DATA_DIRS. Relative and repeated entries are dropped.
namespace ApplicationFolders {

QStringList inPrecedenceOrder(
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The desktop file ID of an entry file name ("org.gnome.TextEditor.desktop"),
// or an empty string when the name is not a desktop entry's.
QString desktopId(const QString& fileName);

// Whether `desktopId` can name an application: not empty, and not the
// name of a hidden file ("." and ".." included), as the catalogue skips those.
bool isApplicationId(const QString& desktopId);

// The file name of the entry with the given ID.
QString entryFileName(const QString& desktopId);

// The desktop file ID of the entry at `path`: its path below the first of
// `folders` that holds it, folders joined with '-' ("wine-Programs-Notepad"),
// or its file name's ID when none does; empty when the path is not an entry's
// (a hidden file or folder on the way).
QString desktopIdOfPath(const QString& path, const QStringList& folders);

} // namespace ApplicationFolders
