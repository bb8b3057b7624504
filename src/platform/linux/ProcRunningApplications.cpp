/*
 * Finds an application's processes by several signs and reports them as at most one
 * RunningApplication. withBundleIdentifier() begins with the recorded launches, scans the live
 * processes once, and then adds what the desktop's signals know, if there are any. The caller
 * passes the result back to isFinishedLaunching(), which looks at process age first, and to
 * activate(), which relies on the signals alone.
 */
#include "ProcRunningApplications.h"

#include "DesktopEntries.h"
#include "DesktopSignals.h"
#include "ExecProgram.h"
#include "FlatpakInstances.h"
#include "LaunchedProcesses.h"
#include "ProcFs.h"
#include "SystemdAppProcesses.h"
#include "platform/LogChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace {

// Empty without an entry, without a command line, or when the line cannot be split by shell rules;
// no process is then matched by its program.
std::optional<ExecProgram> execProgramOf(GDesktopAppInfo* info) {
    if (!info)
        return std::nullopt;
    const char* commandLine = g_app_info_get_commandline(G_APP_INFO(info));
    gchar** argv = nullptr;
    if (!commandLine || !g_shell_parse_argv(commandLine, nullptr, &argv, nullptr))
        return std::nullopt;
    QStringList arguments;
    for (gchar** arg = argv; *arg; ++arg)
        arguments.append(QString::fromUtf8(*arg));
    g_strfreev(argv);
    return ExecProgram::of(arguments);
}

bool environmentNames(qint64 pid, const QString& desktopFileId) {
    const auto launchedFrom = ProcFs::environmentValue(pid, "GIO_LAUNCHED_DESKTOP_FILE");
    // The variable holds a path, which is turned into an ID before the comparison.
    return launchedFrom &&
           DesktopEntries::idOfPath(QFile::decodeName(*launchedFrom)) == desktopFileId;
}

GObjectPtr<GDesktopAppInfo> entryOf(const QString& desktopFileId) {
    return DesktopEntries::loadApplication(DesktopEntries::winningPath(desktopFileId));
}

// Without an entry the ID alone is filled in: the window class stays empty and D-Bus activation
// false.
DesktopApp desktopAppOf(const QString& desktopFileId, GDesktopAppInfo* info) {
    DesktopApp app{desktopFileId, {}, false};
    if (info) {
        app.startupWmClass = QString::fromUtf8(g_desktop_app_info_get_startup_wm_class(info));
        app.dbusActivatable = g_desktop_app_info_get_boolean(info, "DBusActivatable");
    }
    return app;
}

DesktopApp desktopAppOf(const QString& desktopFileId) {
    return desktopAppOf(desktopFileId, entryOf(desktopFileId).get());
}

} // namespace

ProcRunningApplications::ProcRunningApplications(LaunchedProcesses& launched,
                                                 DesktopSignals* signals)
    : m_launched(launched), m_signals(signals) {}

// The ID is taken by value, since a coroutine can outlive a caller's reference.
QCoro::Task<QList<RunningApplication>>
ProcRunningApplications::withBundleIdentifier(QString bundleId) {
    QList<qint64> pids = m_launched.live(bundleId);
    const QSet<qint64> own(pids.begin(), pids.end());
    const qint64 self = QCoreApplication::applicationPid();

    // Separate lists keep the order of the signs whatever the order of the process IDs: 200 found
    // by environment and 300 found by unit are listed as 300, 200.
    QList<qint64> inUnit;
    QList<qint64> named;
    QList<qint64> sandboxed;
    QList<qint64> byProgram;
    // One read of the entry serves every means below.
    const GObjectPtr<GDesktopAppInfo> entry = entryOf(bundleId);
    const std::optional<ExecProgram> program = execProgramOf(entry.get());
    for (qint64 pid : ProcFs::processIds()) {
        // This program must not take itself for the application, and the recorded launches are in
        // the list already.
        if (pid == self || own.contains(pid) || !ProcFs::isLive(pid))
            continue;
        // The first sign that fits decides, so a process lands in one list at most.
        if (SystemdAppProcesses::belongsTo(pid, bundleId))
            inUnit.append(pid);
        else if (environmentNames(pid, bundleId))
            named.append(pid);
        else if (FlatpakInstances::applicationOf(pid) == bundleId)
            sandboxed.append(pid);
        else if (program && program->matches(ProcFs::executable(pid), ProcFs::commandLine(pid)))
            byProgram.append(pid);
    }
    pids += inUnit;
    pids += named;
    pids += sandboxed;
    pids += byProgram;
    bool present = !pids.isEmpty();
    if (m_signals) {
        bool signalled = false;
        for (const qint64 pid :
             m_signals->processesOf(desktopAppOf(bundleId, entry.get()), &signalled)) {
            if (pid != self && !pids.contains(pid))
                pids.append(pid);
        }
        // The signals can report the application as present without giving a process ID, so the
        // result may carry an empty list.
        present = present || signalled;
    }
    if (!present)
        co_return QList<RunningApplication>{};
    co_return QList<RunningApplication>{RunningApplication{bundleId, pids}};
}

QCoro::Task<bool> ProcRunningApplications::isFinishedLaunching(RunningApplication application) {
    for (qint64 pid : application.processIds) {
        const auto stat = ProcFs::stat(pid);
        // One process that is old enough will do: with ages of 0.4 and 1.2 seconds the second one
        // passes. A zombie keeps its start time, so its age would prove nothing.
        if (stat && stat->state != 'Z' && ProcFs::secondsRunning(*stat) >= finishedAfterSeconds)
            co_return true;
    }
    // Reached when no process is old enough; without signals the answer is no.
    co_return m_signals &&
        m_signals->isFinishedLaunching(desktopAppOf(application.bundleId), application.processIds);
}

QCoro::Task<> ProcRunningApplications::activate(RunningApplication application) {
    // Raising windows needs the desktop's own channels; without them the
    // application stays as it is, which is not an error.
    qCDebug(trovendaleLog) << "Already running:" << application.bundleId;
    if (m_signals)
        m_signals->activate(desktopAppOf(application.bundleId), application.processIds);
    co_return;
}
