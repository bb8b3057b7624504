#include "platform/linux/processes/ProcessScans.h"

#include "platform/linux/processes/LaunchedProcesses.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

ProcessScans::ProcessScans(const LaunchedProcesses& launched, QString procRoot)
    : m_launched(launched), m_procRoot(std::move(procRoot)) {}

quint64 ProcessScans::generation() const {
    // Either count growing makes the readings before it too old.
    return m_launched.generation() + m_forgotten;
}

bool ProcessScans::lastServes(quint64 generation) const {
    return m_last && m_lastGeneration == generation && !m_lastStarted.hasExpired(reuseFor.count());
}

// A reading still running serves the questions that come meanwhile; one that
// ended with nobody asking (begun ahead) serves as long as a kept one would.
bool ProcessScans::runningServes(quint64 generation) const {
    return m_running && m_running->generation == generation &&
           (!m_running->table.isFinished() || !m_running->started.hasExpired(reuseFor.count()));
}

void ProcessScans::begin() {
    const quint64 now = generation();
    if (lastServes(now) || runningServes(now))
        return;
    Reading reading;
    reading.started.start();
    reading.generation = now;
    reading.number = ++m_readings;
    reading.table = QtConcurrent::run([root = m_procRoot] {
        return std::make_shared<const ProcessTable>(ProcessTable::read(root));
    });
    m_running = reading;
}

QCoro::Task<std::shared_ptr<const ProcessTable>> ProcessScans::current() {
    if (lastServes(generation()))
        co_return m_last;
    begin();
    const Reading reading = *m_running;
    auto future = reading.table;
    auto table = co_await future;
    // A newer reading may have started meanwhile; it replaces this one when it ends.
    if (m_running && m_running->number == reading.number) {
        m_last = table;
        m_lastStarted = reading.started;
        m_lastGeneration = reading.generation;
        m_running.reset();
    }
    co_return table;
}
