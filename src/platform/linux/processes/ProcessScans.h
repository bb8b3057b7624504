#pragma once

#include "platform/linux/processes/ProcessTable.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFuture>
#include <chrono>
#include <memory>
#include <optional>

class LaunchedProcesses;

// Readings of /proc for the main thread: each runs on a worker thread and is
// awaited. One reading serves the questions that come with one decision (is
// it running, has it finished launching, which process to raise): it is
// reused while it is younger than `reuseFor` and this program has launched
// nothing since, and a question that comes while a reading runs waits for it.
// After forget() only a reading that starts later serves. A reading can be
// begun ahead of its question, beside other work.
class ProcessScans {
public:
    static constexpr std::chrono::milliseconds reuseFor{50};

    explicit ProcessScans(const LaunchedProcesses& launched,
                          QString procRoot = QStringLiteral("/proc"));

    QCoro::Task<std::shared_ptr<const ProcessTable>> current();
    // Starts the reading the next current() would wait for, unless one that
    // would serve it is there or running: a question is coming.
    void begin();
    void forget() { ++m_forgotten; }

private:
    quint64 generation() const;
    bool lastServes(quint64 generation) const;
    bool runningServes(quint64 generation) const;

    const LaunchedProcesses& m_launched;
    QString m_procRoot;
    struct Reading {
        QFuture<std::shared_ptr<const ProcessTable>> table;
        QElapsedTimer started;
        quint64 generation = 0; // of the launched processes and forget()s when it started
        quint64 number = 0;
    };
    std::shared_ptr<const ProcessTable> m_last;
    QElapsedTimer m_lastStarted;
    quint64 m_lastGeneration = 0;
    std::optional<Reading> m_running;
    quint64 m_readings = 0;
    quint64 m_forgotten = 0;
};
