#pragma once

#include <QString>

// Startup-notification IDs unique to this process: program, process ID,
// host, application, a running number, and the time stamp of the user's
// action after `_TIME`, which window managers read for focus-stealing
// prevention.
namespace StartupIds {

QString make(const QString& desktopId, quint32 timestamp);
// The time stamp of an ID made as above; 0 when it carries none.
quint32 timestampOf(const QString& startupId);
// The application an ID made as above on this host was made for (toolkits
// put the ID they were started with on their windows as _NET_STARTUP_ID);
// empty for another launcher's ID or another host's.
QString applicationOf(const QString& startupId);

} // namespace StartupIds
