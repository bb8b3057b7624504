/*
 * Keeps the launched processes of each desktop file ID with their start times; live() drops the
 * ended ones for good before listing the rest.
 */
#include "LaunchedProcesses.h"

#include "ProcFs.h"

void LaunchedProcesses::add(const QString& desktopFileId, qint64 pid) {
    const auto stat = ProcFs::stat(pid);
    m_processes[desktopFileId].append({pid, stat ? stat->startTicks : 0});
}

QList<qint64> LaunchedProcesses::live(const QString& desktopFileId) {
    QList<Process>& processes = m_processes[desktopFileId];
    // A start time of 0 means add() could not read one, so the comparison is skipped. Recorded 500
    // but now 900 under the same ID is another process and is dropped.
    processes.removeIf([](const Process& process) {
        const auto stat = ProcFs::stat(process.pid);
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
