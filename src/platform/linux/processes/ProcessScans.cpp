#include "platform/linux/processes/ProcessScans.h"

#include "platform/linux/processes/LaunchedProcesses.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

ProcessScans::ProcessScans(const LaunchedProcesses& launched, QString procRoot)
    : m_launched(launched), m_procRoot(std::move(procRoot)) {}

QCoro::Task<std::shared_ptr<const ProcessTable>> ProcessScans::current() {
    // Either count growing makes the readings before it too old.
    const quint64 generation = m_launched.generation() + m_forgotten;
    if (m_last && m_lastGeneration == generation && !m_lastStarted.hasExpired(reuseFor.count()))
        co_return m_last;
    if (!m_running || m_running->generation != generation) {
        Reading reading;
        reading.started.start();
        reading.generation = generation;
        reading.number = ++m_readings;
        reading.table = QtConcurrent::run([root = m_procRoot] {
            return std::make_shared<const ProcessTable>(ProcessTable::read(root));
        });
        m_running = reading;
    }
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
