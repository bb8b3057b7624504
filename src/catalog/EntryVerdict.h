#pragma once

#include <QByteArray>
#include <QList>

class DesktopEntryFile;
class ProgramLookup;

namespace EntryVerdict {

// Whether an entry opens as an application, as GIO decides it: it starts with
// a [Desktop Entry] group of Type=Application whose TryExec and Exec programs
// exist, it is not Hidden, not NoDisplay, and OnlyShowIn/NotShowIn let it show
// on the current desktops.
bool opensAsBundle(const DesktopEntryFile& entry, ProgramLookup& programs,
                   const QList<QByteArray>& currentDesktops);

// OnlyShowIn/NotShowIn against the current desktops: the first desktop named
// in either list decides; with none named, an OnlyShowIn list hides the entry.
bool showsIn(const DesktopEntryFile& entry, const QList<QByteArray>& currentDesktops);

inline constexpr char desktopGroup[] = "Desktop Entry";

} // namespace EntryVerdict
