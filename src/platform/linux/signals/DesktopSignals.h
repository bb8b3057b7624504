#pragma once

#include "platform/CancellationToken.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <gio/gio.h>

// What the desktop's own signals need to know of an application's entry.
struct DesktopApp {
    QString desktopId;
    QString startupWmClass; // StartupWMClass
    bool dbusActivatable = false;
};

// What the desktop's signals show of an application: the processes they tie
// to it, and whether anything shows it running (also a window without a
// process ID).
struct SignalledProcesses {
    QList<qint64> pids;
    bool present = false;
};

// The desktop's own signals about launches, beyond the processes: startup
// notification, windows and activation in an X11 session, bus names of
// D-Bus-activatable applications, systemd scopes. Each is used where it is
// there; where none is, every answer is "no" and nothing is done, so the
// callers' own rules decide alone.
class DesktopSignals {
public:
    virtual ~DesktopSignals() = default;

    // Returns once the answers below are the desktop's: signals that come
    // from a module loaded beside the program's start are there after it.
    virtual QCoro::Task<> ready() { co_return; }

    // The launch context for GIO: it gives launches startup IDs of our own.
    virtual GAppLaunchContext* launchContext() const = 0;
    // Moves a process just launched into a systemd scope of its own.
    virtual void processLaunched(const QString& desktopId, qint64 pid) = 0;
    // The startup IDs of our own launches of the application still starting.
    virtual QStringList openStartupIds(const QString& desktopId) const = 0;
    // Ends these startups, where still open, once `cancel` trips: a launch
    // given up leaves no busy cursor behind.
    virtual void endStartupsWhenCancelled(const QStringList& startupIds,
                                          const CancellationToken& cancel) = 0;

    // The processes that these signals tie to the application: the owner of
    // its bus name, the processes of its X11 windows.
    virtual QCoro::Task<SignalledProcesses> processesOf(DesktopApp app) = 0;
    // The launch sequence was completed, a top-level window is mapped, or
    // the bus name has an owner. Ends our own open sequence once it is so.
    virtual QCoro::Task<bool> isFinishedLaunching(DesktopApp app, QList<qint64> processIds) = 0;
    // org.freedesktop.Application.Activate for D-Bus applications, and a
    // _NET_ACTIVE_WINDOW request for each window on X11.
    virtual QCoro::Task<> activate(DesktopApp app, QList<qint64> processIds) = 0;

    // Asks the application to quit through its own "quit" action, on the
    // bus name equal to its ID; false when it exports none.
    virtual QCoro::Task<bool> activateQuitAction(DesktopApp app) = 0;
    // Asks the window manager to close the application's windows (those of
    // `processIds`, and those its class names); false when it has none on
    // X11 or no window manager would act on the request.
    virtual bool closeWindows(const DesktopApp& app, const QList<qint64>& processIds) = 0;
};
