#pragma once

#include "DesktopEntryFile.h"
#include "EntryFields.h"

#include <QByteArray>
#include <QList>
#include <optional>

class ProgramLookup;
class QString;
struct DesktopContext;

namespace EntryVerdict {

// Whether an entry opens as an application, as GIO decides it: it starts with
// a [Desktop Entry] group of Type=Application whose TryExec and Exec programs
// exist, it is not Hidden, not NoDisplay, and OnlyShowIn/NotShowIn let it show
// on the current desktops.
bool opensAsBundle(const EntryFields& entry, ProgramLookup& programs,
                   const QList<QByteArray>& currentDesktops);
bool opensAsBundle(const DesktopEntryFile& entry, ProgramLookup& programs,
                   const QList<QByteArray>& currentDesktops);

// The same verdict for the entry file at `path`, read under the shared rule
// for entry files, for a lookup of one entry (its programs are asked for
// directly). It answers as GLib's GDesktopAppInfo would load and show the
// file, without the cost of GIO's first use: an index of every application
// folder and the loading of its modules.
bool fileOpensAsBundle(const QString& path, const DesktopContext& context);
// The same reading, giving the entry itself when it opens as an application.
std::optional<DesktopEntryFile> readBundle(const QString& path, const DesktopContext& context);

// OnlyShowIn/NotShowIn against the current desktops: the first desktop named
// in either list decides; with none named, an OnlyShowIn list hides the entry.
bool showsIn(const EntryFields& entry, const QList<QByteArray>& currentDesktops);

inline constexpr char desktopGroup[] = "Desktop Entry";

} // namespace EntryVerdict
