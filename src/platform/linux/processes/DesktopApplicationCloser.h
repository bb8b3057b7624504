#pragma once

#include "platform/ApplicationCloser.h"

class DesktopSignals;
class ProcRunningApplications;

// Closes applications as the desktop does, by the first way each offers:
// its own "quit" action (org.gtk.Actions on its bus name), else its windows
// through the window manager (_NET_CLOSE_WINDOW on X11), else SIGTERM to the
// processes that firm signs tie to it. SIGKILL is never sent, and a process
// that only its command line matches is never signalled.
class DesktopApplicationCloser final : public ApplicationCloser {
public:
    // Without `signals` only SIGTERM is there.
    explicit DesktopApplicationCloser(ProcRunningApplications& running,
                                      DesktopSignals* signals = nullptr);

    QCoro::Task<bool> isRunning(QString bundleId) override;
    QCoro::Task<Request> requestClose(QString bundleId) override;

private:
    ProcRunningApplications& m_running;
    DesktopSignals* m_signals;
};
