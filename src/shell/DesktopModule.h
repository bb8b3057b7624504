#pragma once

#include <QFuture>

class DesktopServices;

// The desktop's parts in a module of their own, which a command loads on a
// worker while it reads its settings and the processes.
namespace DesktopModule {

// The name of the module's entry: DesktopServices* entry(), the module's
// parts, which stay while the program runs.
inline constexpr char entryName[] = "vantorelle_desktop_services";

// Begins loading the module from the program's own folder; the parts, or
// none (with a warning that says why) when it cannot be loaded.
QFuture<DesktopServices*> load();

} // namespace DesktopModule
