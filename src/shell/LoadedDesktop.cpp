/*
 * Turns the module loaded on a worker into the session's parts and wakes the coroutines waiting
 * for them. start() has to be called, as arrived() stays pending until make() has run, with or
 * without services.
 */
#include "LoadedDesktop.h"

#include "DesktopServices.h"
#include "platform/DesktopNotifier.h"
#include "platform/linux/signals/DesktopSignals.h"
#include "workspace/WindowPlacer.h"

#include <QCoroSignal>

LoadedDesktop::LoadedDesktop(QFuture<DesktopServices*> services, Clock& clock)
    : m_future(std::move(services)), m_clock(clock) {}

LoadedDesktop::~LoadedDesktop() {
    // Disconnected first, so that make() cannot run on an object being destroyed.
    m_watcher.disconnect(this);
    m_future.waitForFinished();
}

void LoadedDesktop::start(WindowOwners& owners) {
    // Set before anything else, because make() dereferences it and may run at once.
    m_owners = &owners;
    if (m_future.isFinished()) {
        make(m_future.result());
        return;
    }
    connect(&m_watcher, &QFutureWatcher<DesktopServices*>::finished, this,
            [this] { make(m_future.result()); });
    m_watcher.setFuture(m_future);
}

QCoro::Task<> LoadedDesktop::arrived() {
    // A signal already emitted would never come again, hence the flag.
    if (!m_arrived)
        co_await qCoro(this, &LoadedDesktop::arrival);
}

std::unique_ptr<DesktopNotifier> LoadedDesktop::notifier() const {
    return m_services ? m_services->notifier() : nullptr;
}

void LoadedDesktop::make(DesktopServices* services) {
    m_services = services;
    if (services) {
        m_signals = services->signals(m_clock);
        m_placer = services->placer(*m_owners, m_clock);
    }
    // Set before the signal, so that a resumed coroutine asking again does not wait.
    m_arrived = true;
    Q_EMIT arrival();
}
