#pragma once

#include "platform/RunningApplications.h"

class DesktopSignals;
class LaunchedProcesses;

// Running applications found among the live processes, in this order: those
// this program started; those in a systemd unit named for the entry; those
// whose environment names the entry (GIO_LAUNCHED_DESKTOP_FILE, set by every
// GIO-based launcher, desktop shells included); Flatpak instances of the ID;
// those running the entry's Exec program; with the desktop's signals, the
// owner of a D-Bus application's bus name and, on X11, its windows. A wrapper or
// interpreter (env, sh -c, flatpak run, python3 ...) never counts as the
// application: a false "running" would keep the application from starting.
// An application has finished launching once one of its processes has been
// running for a second, or sooner when the desktop's signals tell so (its
// startup sequence completed, a window mapped, its bus name owned).
class ProcRunningApplications final : public RunningApplications {
public:
    explicit ProcRunningApplications(LaunchedProcesses& launched,
                                     DesktopSignals* signals = nullptr);

    QCoro::Task<QList<RunningApplication>> withBundleIdentifier(QString bundleId) override;
    QCoro::Task<bool> isFinishedLaunching(RunningApplication application) override;
    QCoro::Task<> activate(RunningApplication application) override;

    static constexpr double finishedAfterSeconds = 1.0;

private:
    LaunchedProcesses& m_launched;
    DesktopSignals* m_signals;
};
