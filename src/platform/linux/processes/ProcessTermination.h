#pragma once

#include <QtGlobal>

// Asking one process to end, never forcing it.
namespace ProcessTermination {

// Sends SIGTERM to the process `pid` that started at `startTicks` (clock
// ticks after boot, as /proc reports them). The signal goes through a pidfd
// opened before the start time is checked, so a process ID that was recycled
// since the process was found never receives it. False when it was not sent.
bool requestEnd(qint64 pid, quint64 startTicks);

} // namespace ProcessTermination
