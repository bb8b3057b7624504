#pragma once

#include "platform/CancellationToken.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <gio/gio.h>
#include <memory>

class Clock;
class DBusApplications;
class StartupLaunchContext;
class StartupSequences;
class X11Activator;
class X11WindowCloser;
class X11Windows;
class XcbConnection;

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
class DesktopSignals : public QObject {
    Q_OBJECT

public:
    explicit DesktopSignals(
        Clock& clock,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~DesktopSignals() override;

    // The launch context for GIO: it gives launches startup IDs of our own.
    GAppLaunchContext* launchContext() const;
    // Moves a process just launched into a systemd scope of its own.
    void processLaunched(const QString& desktopId, qint64 pid);
    // The startup IDs of our own launches of the application still starting.
    QStringList openStartupIds(const QString& desktopId) const;
    // Ends these startups, where still open, once `cancel` trips: a launch
    // given up leaves no busy cursor behind.
    void endStartupsWhenCancelled(const QStringList& startupIds, const CancellationToken& cancel);

    // The processes that these signals tie to the application: the owner of
    // its bus name, the processes of its X11 windows.
    QCoro::Task<SignalledProcesses> processesOf(DesktopApp app);
    // The launch sequence was completed, a top-level window is mapped, or
    // the bus name has an owner. Ends our own open sequence once it is so.
    QCoro::Task<bool> isFinishedLaunching(DesktopApp app, QList<qint64> processIds);
    // org.freedesktop.Application.Activate for D-Bus applications, and a
    // _NET_ACTIVE_WINDOW request for each window on X11.
    QCoro::Task<> activate(DesktopApp app, QList<qint64> processIds);

    // Asks the application to quit through its own "quit" action, on the
    // bus name equal to its ID; false when it exports none.
    QCoro::Task<bool> activateQuitAction(DesktopApp app);
    // Asks the window manager to close the application's windows (those of
    // `processIds`, and those its class names); false when it has none on
    // X11 or no window manager would act on the request.
    bool closeWindows(const DesktopApp& app, const QList<qint64>& processIds);

private:
    bool hasMappedWindow(const DesktopApp& app, const QList<qint64>& processIds);

    QDBusConnection m_bus;
    std::unique_ptr<XcbConnection> m_x11;
    std::unique_ptr<X11Windows> m_windows;
    std::unique_ptr<X11Activator> m_activator;
    std::unique_ptr<X11WindowCloser> m_closer;
    std::unique_ptr<StartupSequences> m_sequences;
    std::unique_ptr<StartupLaunchContext> m_context;
    std::unique_ptr<DBusApplications> m_applications;
};
