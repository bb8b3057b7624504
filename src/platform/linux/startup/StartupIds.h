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

} // namespace StartupIds
