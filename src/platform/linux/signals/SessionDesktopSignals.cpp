/*
 * Joins X11 windows, startup sequences, bus names and systemd scopes into answers about whether an
 * application is present, has finished launching or could be asked to quit. The constructor opens
 * the display connections and builds the helpers on them; without a display the window helpers
 * stay null and the bus and sequence parts work alone. Questions are awaited, while scope moves
 * and bus activations run on by themselves and only log a refusal.
 */
#include "platform/linux/signals/SessionDesktopSignals.h"

#include "platform/LogChannel.h"
#include "platform/linux/signals/DBusApplications.h"
#include "platform/linux/signals/SystemdScopes.h"
#include "platform/linux/startup/StartupIds.h"
#include "platform/linux/startup/StartupLaunchContext.h"
#include "platform/linux/startup/StartupSequences.h"
#include "platform/linux/startup/X11StartupListener.h"
#include "platform/linux/x11/DisplaySession.h"
#include "platform/linux/x11/X11Activator.h"
#include "platform/linux/x11/X11WindowCloser.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QFileInfo>

namespace {

// Nobody awaits this coroutine, so it holds all it needs in its own frame: the arguments are
// copies, and scopes lives until the reply has come, even if the caller is gone by then.
QCoro::Task<> moveIntoScope(QDBusConnection bus, QString desktopId, qint64 pid) {
    SystemdScopes scopes(std::move(bus));
    const auto refusal = co_await scopes.moveIntoScope(desktopId, pid);
    if (refusal)
        qCDebug(trovendaleLog) << "No scope for" << desktopId << pid << *refusal;
}

QCoro::Task<> activateOnBus(QDBusConnection bus, QString desktopId, QString startupId) {
    // An instance of its own, not m_applications, which could be destroyed while the reply is
    // pending.
    DBusApplications applications(std::move(bus));
    const auto refusal = co_await applications.activate(desktopId, startupId);
    if (refusal)
        qCDebug(trovendaleLog) << "Could not activate" << desktopId << *refusal;
}

// An X11 window can name a process of another machine, so an ID counts only when /proc has an
// entry for it; zero and negative numbers are dropped as well.
bool isLocalProcess(qint64 pid) {
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

SessionDesktopSignals::SessionDesktopSignals(Clock& clock, const QProcessEnvironment& environment,
                                             QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_x11(XcbConnection::open(environment)) {
    std::unique_ptr<XcbConnection> messages;
    std::unique_ptr<X11StartupListener> listener;
    if (m_x11) {
        m_windows = std::make_unique<X11Windows>(*m_x11);
        m_activator = std::make_unique<X11Activator>(*m_x11);
        m_closer = std::make_unique<X11WindowCloser>(*m_x11);
        messages = XcbConnection::open(environment);
        if (auto listening = XcbConnection::open(environment))
            listener = std::make_unique<X11StartupListener>(std::move(listening));
    }
    // Both pointers are null without a display, and either may be null when its own connection
    // could not be opened. The object is made in every case, because the methods below use
    // m_sequences unchecked.
    m_sequences =
        std::make_unique<StartupSequences>(std::move(messages), std::move(listener), clock);
    // In a Wayland session the token this program was started with is the one it can have.
    const QString token = DisplaySession::isWayland(environment)
                              ? environment.value(QStringLiteral("XDG_ACTIVATION_TOKEN"))
                              : QString();
    m_context = std::make_unique<StartupLaunchContext>(*m_sequences, token);
    m_applications = std::make_unique<DBusApplications>(m_bus);
}

// Defaulted here because deleting the members needs their complete types, which the header only
// declares.
SessionDesktopSignals::~SessionDesktopSignals() = default;

GAppLaunchContext* SessionDesktopSignals::launchContext() const {
    return m_context->get();
}

void SessionDesktopSignals::processLaunched(const QString& desktopId, qint64 pid) {
    // Comes before the bus check, so the context hears of the launch even where there is no
    // session bus.
    m_context->tokenHandedOn();
    // The task is not awaited: the launch does not wait for its scope.
    if (m_bus.isConnected())
        moveIntoScope(m_bus, desktopId, pid);
}

QStringList SessionDesktopSignals::openStartupIds(const QString& desktopId) const {
    return m_sequences->openSequencesOf(desktopId);
}

void SessionDesktopSignals::endStartupsWhenCancelled(const QStringList& startupIds,
                                                     const CancellationToken& cancel) {
    for (const QString& id : startupIds)
        m_sequences->endWhenCancelled(id, cancel);
}

QCoro::Task<SignalledProcesses> SessionDesktopSignals::processesOf(DesktopApp app) {
    SignalledProcesses found;
    if (app.dbusActivatable) {
        const bool owned = co_await m_applications->hasOwner(app.desktopId);
        if (owned) {
            // Set before the process is asked for: an owner whose process the bus cannot tell
            // still shows the application running.
            found.present = true;
            const std::optional<qint64> owner =
                co_await m_applications->ownerProcess(app.desktopId);
            if (owner && isLocalProcess(*owner))
                found.pids.append(*owner);
        }
    }
    // The connection can break after the constructor opened it, so it is tested again before
    // windows are asked for.
    if (m_windows && !m_x11->hasError()) {
        // The list of process IDs stays empty, since finding the processes is the purpose here;
        // hasMappedWindow passes the ones it is given.
        const X11WindowOwner owner{app.desktopId, app.startupWmClass, {}};
        for (const X11Window& window : m_windows->of(owner)) {
            found.present = true;
            // A window without a usable process ID still counts as presence. The second test lists
            // a process once, though it may have several windows or own the bus name too.
            if (isLocalProcess(window.pid) && !found.pids.contains(window.pid))
                found.pids.append(window.pid);
        }
    }
    co_return found;
}

bool SessionDesktopSignals::hasMappedWindow(const DesktopApp& app,
                                            const QList<qint64>& processIds) {
    if (!m_windows || m_x11->hasError())
        return false;
    const X11WindowOwner owner{app.desktopId, app.startupWmClass, processIds};
    const QList<X11Window> windows = m_windows->of(owner);
    // Existing is not enough, as an application can create a window well before it shows it.
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const X11Window& window) { return window.mapped; });
}

QCoro::Task<bool> SessionDesktopSignals::isFinishedLaunching(DesktopApp app,
                                                             QList<qint64> processIds) {
    bool finished =
        m_sequences->hasCompletedLaunch(app.desktopId) || hasMappedWindow(app, processIds);
    // The bus is asked only when the sequences and windows say no, which spares the wait for a
    // reply.
    if (!finished && app.dbusActivatable)
        finished = co_await m_applications->hasOwner(app.desktopId);
    // Done whichever signal answered, so a sequence does not stay open when only a window or the
    // bus name showed the end of the launch.
    if (finished)
        m_sequences->endAllOf(app.desktopId);
    co_return finished;
}

QCoro::Task<> SessionDesktopSignals::activate(DesktopApp app, QList<qint64> processIds) {
    if (app.dbusActivatable && m_bus.isConnected()) {
        // The time of the request lets the application's window manager raise it.
        const QString startupId =
            m_x11 ? StartupIds::make(app.desktopId, m_x11->serverTime()) : QString();
        // Not awaited, so the window request below goes out without waiting for the bus.
        activateOnBus(m_bus, app.desktopId, startupId);
    }
    if (m_activator && !m_x11->hasError())
        m_activator->activate(
            m_windows->of(X11WindowOwner{app.desktopId, app.startupWmClass, processIds}));
    co_return;
}

QCoro::Task<bool> SessionDesktopSignals::activateQuitAction(DesktopApp app) {
    // dbusActivatable is not consulted: an application can export the action without being
    // activatable, and an ID that is no bus name gives false.
    const bool asked = co_await m_applications->activateQuitAction(app.desktopId);
    co_return asked;
}

bool SessionDesktopSignals::closeWindows(const DesktopApp& app, const QList<qint64>& processIds) {
    // The window helpers are made together with m_x11, so a closer that is set also vouches for
    // m_windows and m_x11.
    if (!m_closer || m_x11->hasError())
        return false;
    return m_closer->close(
        m_windows->of(X11WindowOwner{app.desktopId, app.startupWmClass, processIds}));
}
