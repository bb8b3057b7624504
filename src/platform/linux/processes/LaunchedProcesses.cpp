/*
 * Keeps each started process under its entry's ID, paired with its start ticks, and tells later
 * which of them still run. Both liveIn() calls compare the records with a process table that was
 * already read and change nothing, while live() asks /proc at once and drops the dead records on
 * the way.
 */
#include "platform/linux/processes/LaunchedProcesses.h"

#include "platform/linux/processes/ProcFs.h"
#include "platform/linux/processes/ProcessTable.h"

void LaunchedProcesses::add(const QString& desktopId, qint64 pid) {
    const auto stat = ProcFs::stat(pid);
    // A start time of 0 means the stat file could not be read; the checks below then go by the
    // process ID alone.
    m_processes[desktopId].append({pid, stat ? stat->startTicks : 0});
    ++m_generation;
}

QList<qint64> LaunchedProcesses::liveIn(const ProcessTable& table, const QString& desktopId) const {
    QList<qint64> pids;
    for (const Process& process : m_processes.value(desktopId)) {
        if (table.isLive(process.pid, process.startTicks))
            pids.append(process.pid);
    }
    return pids;
}

QHash<qint64, QString> LaunchedProcesses::liveIn(const ProcessTable& table) const {
    QHash<qint64, QString> owners;
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        for (const Process& process : it.value()) {
            if (table.isLive(process.pid, process.startTicks))
                owners.insert(process.pid, it.key());
        }
    }
    return owners;
}

QList<qint64> LaunchedProcesses::live(const QString& desktopId) {
    QList<Process>& processes = m_processes[desktopId];
    processes.removeIf([](const Process& process) {
        const auto stat = ProcFs::stat(process.pid);
        // A zombie still has a stat file, so finding one is not enough and the state must be
        // checked too.
        return !stat || stat->state == 'Z' || stat->state == 'X' ||
               (process.startTicks != 0 && stat->startTicks != process.startTicks);
    });
    QList<qint64> pids;
    for (const Process& process : processes)
        pids.append(process.pid);
    return pids;
}

QList<qint64> LaunchedProcesses::all() const {
    QList<qint64> pids;
    for (const auto& processes : m_processes) {
        for (const Process& process : processes)
            pids.append(process.pid);
    }
    return pids;
}
