/*
 * Asks an application to close by trying up to three ways in turn, and reports the one that took
 * effect. The tied processes are gathered first, since closing windows and ending processes both
 * work from them, and the quit action from the application found with them. Without desktop
 * signals it goes straight to ending processes.
 */
#include "platform/linux/processes/DesktopApplicationCloser.h"

#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/processes/ProcessTermination.h"
#include "platform/linux/signals/DesktopSignals.h"

DesktopApplicationCloser::DesktopApplicationCloser(ProcRunningApplications& running,
                                                   DesktopSignals* signals)
    : m_running(running), m_signals(signals) {}

QCoro::Task<bool> DesktopApplicationCloser::isRunning(QString bundleId) {
    const QList<RunningApplication> running = co_await m_running.withBundleIdentifier(bundleId);
    co_return !running.isEmpty();
}

QCoro::Task<ApplicationCloser::Request> DesktopApplicationCloser::requestClose(QString bundleId) {
    const TiedProcesses tied = co_await m_running.tiedProcesses(bundleId);
    if (m_signals) {
        co_await m_signals->ready();
        const bool quitting = co_await m_signals->activateQuitAction(tied.app);
        if (quitting)
            co_return Request::quitAction;
        QList<qint64> pids;
        for (const TiedProcess& process : tied.processes)
            pids.append(process.pid);
        if (m_signals->closeWindows(tied.app, pids))
            co_return Request::closeWindows;
    }
    bool terminated = false;
    // The request stands before the `||` so that it is made for each process; the other way round,
    // the first success would skip the rest. The start time goes along because a pid alone may
    // have passed to a new process since the reading.
    for (const TiedProcess& process : tied.processes)
        terminated = ProcessTermination::requestEnd(process.pid, process.startTicks) || terminated;
    co_return terminated ? Request::terminate : Request::none;
}
