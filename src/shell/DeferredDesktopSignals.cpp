/*
 * Stands in for the desktop's signals from the start and forwards calls to the real object once
 * LoadedDesktop has made it. The coroutines wait for the arrival and only then look for that
 * object, which may still be absent. The plain methods cannot wait and answer from what is there,
 * so a caller awaits ready() before relying on them.
 */
#include "DeferredDesktopSignals.h"

#include "LoadedDesktop.h"

// The plain context is made at once, because launchContext() has to return one even before the
// arrival.
DeferredDesktopSignals::DeferredDesktopSignals(LoadedDesktop& desktop)
    : m_desktop(desktop), m_plainContext(g_app_launch_context_new()) {}

DeferredDesktopSignals::~DeferredDesktopSignals() {
    g_object_unref(m_plainContext);
}

// Asked anew on every use and not kept, since null before the arrival can become an object after
// it.
DesktopSignals* DeferredDesktopSignals::signals() const {
    return m_desktop.signals();
}

// Completes as well when the desktop arrives without signals, so it promises an end to the
// waiting, not that signals exist.
QCoro::Task<> DeferredDesktopSignals::ready() {
    co_await m_desktop.arrived();
}

GAppLaunchContext* DeferredDesktopSignals::launchContext() const {
    return signals() ? signals()->launchContext() : m_plainContext;
}

// A launch reported before the arrival is dropped, not queued for later.
void DeferredDesktopSignals::processLaunched(const QString& desktopId, qint64 pid) {
    if (DesktopSignals* given = signals())
        given->processLaunched(desktopId, pid);
}

QStringList DeferredDesktopSignals::openStartupIds(const QString& desktopId) const {
    return signals() ? signals()->openStartupIds(desktopId) : QStringList();
}

void DeferredDesktopSignals::endStartupsWhenCancelled(const QStringList& startupIds,
                                                      const CancellationToken& cancel) {
    if (DesktopSignals* given = signals())
        given->endStartupsWhenCancelled(startupIds, cancel);
}

// The application is taken by value, as here and below the wait may outlast the caller's own
// object.
QCoro::Task<SignalledProcesses> DeferredDesktopSignals::processesOf(DesktopApp app) {
    co_await m_desktop.arrived();
    if (!signals())
        co_return SignalledProcesses{};
    co_return co_await signals()->processesOf(std::move(app));
}

QCoro::Task<bool> DeferredDesktopSignals::isFinishedLaunching(DesktopApp app,
                                                              QList<qint64> processIds) {
    co_await m_desktop.arrived();
    if (!signals())
        co_return false;
    co_return co_await signals()->isFinishedLaunching(std::move(app), std::move(processIds));
}

QCoro::Task<> DeferredDesktopSignals::activate(DesktopApp app, QList<qint64> processIds) {
    co_await m_desktop.arrived();
    if (signals())
        co_await signals()->activate(std::move(app), std::move(processIds));
}

QCoro::Task<bool> DeferredDesktopSignals::activateQuitAction(DesktopApp app) {
    co_await m_desktop.arrived();
    if (!signals())
        co_return false;
    co_return co_await signals()->activateQuitAction(std::move(app));
}

bool DeferredDesktopSignals::closeWindows(const DesktopApp& app, const QList<qint64>& processIds) {
    return signals() && signals()->closeWindows(app, processIds);
}
