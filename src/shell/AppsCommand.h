#pragma once

#include "CommandContext.h"
#include "model/AppInfo.h"

#include <QList>

// `vantorelle apps [--json] [--rescan]`: the installed applications in
// catalogue order, one "name<TAB>desktop file ID" line each, or the cached
// JSON array. The cache serves while it is fresh; otherwise (or with
// --rescan) the folders are scanned and the cache rewritten.
namespace AppsCommand {

CommandStatus apps(CommandContext& context, const QStringList& args);

// The catalogue as `apps` gives it: the cache when fresh and readable, else a scan.
QList<AppInfo> installedApps(CommandContext& context, bool rescan = false);

} // namespace AppsCommand
