/*
 * Passes placing requests and window queries to the session's placer, holding each until
 * LoadedDesktop has arrived. Queries are coroutines that the caller awaits, while requests without
 * a result start a coroutine that runs on by itself. A desktop without a placer ends the wait too,
 * and the answers are then empty.
 */
#include "DeferredWindowPlacer.h"

#include "LoadedDesktop.h"

DeferredWindowPlacer::DeferredWindowPlacer(LoadedDesktop& desktop) : m_desktop(desktop) {}

WindowPlacer* DeferredWindowPlacer::placer() const {
    return m_desktop.placer();
}

// Those waiting are resumed in the order they asked, so a placing asked for
// before settled() is under way when settled() looks.
QCoro::Task<> DeferredWindowPlacer::placeOnArrival(QString bundleId, AppPlacement placement) {
    // Once the desktop has arrived this does not suspend, so a later place() reaches the real
    // placer before it returns.
    co_await m_desktop.arrived();
    if (placer())
        placer()->place(std::move(bundleId), std::move(placement));
}

void DeferredWindowPlacer::place(QString bundleId, AppPlacement placement) {
    // The task is let go, but a QCoro coroutine starts at once and runs on without it. It reads
    // m_desktop after resuming, so this object has to live until then.
    placeOnArrival(std::move(bundleId), std::move(placement));
}

QCoro::Task<> DeferredWindowPlacer::settled() {
    co_await m_desktop.arrived();
    if (placer())
        co_await placer()->settled();
}

QCoro::Task<std::optional<AppPlacement>> DeferredWindowPlacer::currentPlacement(QString bundleId) {
    co_await m_desktop.arrived();
    if (!placer())
        co_return std::nullopt;
    // The pointer is fetched after the wait, since before it there may have been no placer yet.
    co_return co_await placer()->currentPlacement(std::move(bundleId));
}

QCoro::Task<QList<OpenWindow>> DeferredWindowPlacer::openWindows(bool allWorkspaces) {
    co_await m_desktop.arrived();
    if (!placer())
        co_return QList<OpenWindow>{};
    co_return co_await placer()->openWindows(allWorkspaces);
}

QCoro::Task<> DeferredWindowPlacer::showOnArrival(int number) {
    co_await m_desktop.arrived();
    if (placer())
        placer()->showWorkspace(number);
}

void DeferredWindowPlacer::showWorkspace(int number) {
    showOnArrival(number);
}

QCoro::Task<QStringList> DeferredWindowPlacer::workspaceNames() {
    co_await m_desktop.arrived();
    if (!placer())
        co_return QStringList{};
    co_return co_await placer()->workspaceNames();
}

QCoro::Task<QList<MonitorArea>> DeferredWindowPlacer::monitors() {
    co_await m_desktop.arrived();
    if (!placer())
        co_return QList<MonitorArea>{};
    co_return co_await placer()->monitors();
}
