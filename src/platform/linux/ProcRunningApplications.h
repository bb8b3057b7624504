#pragma once

#include "platform/RunningApplications.h"

class LaunchedProcesses;

// Running applications found among the live processes, in this order: those
// this program started; those whose environment names the entry
// (GIO_LAUNCHED_DESKTOP_FILE, set by every GIO-based launcher, desktop shells
// included); last, those running the entry's Exec program. A wrapper or
// interpreter (env, sh -c, flatpak run, python3 ...) never counts as the
// application: a false "running" would keep the application from starting.
// An application has finished launching once one of its processes has been
// running for a second.
class ProcRunningApplications final : public RunningApplications {
public:
    explicit ProcRunningApplications(LaunchedProcesses& launched);

    QList<RunningApplication> withBundleIdentifier(const QString& bundleId) override;
    bool isFinishedLaunching(const RunningApplication& application) override;
    void activate(const RunningApplication& application) override;

    static constexpr double finishedAfterSeconds = 1.0;

private:
    LaunchedProcesses& m_launched;
};
