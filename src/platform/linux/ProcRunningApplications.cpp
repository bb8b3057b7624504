#include "ProcRunningApplications.h"

#include "DesktopEntries.h"
#include "ExecProgram.h"
#include "LaunchedProcesses.h"
#include "ProcFs.h"
#include "platform/LogChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace {

std::optional<ExecProgram> execProgramOf(const QString& desktopFileId) {
    const auto info = DesktopEntries::loadApplication(DesktopEntries::winningPath(desktopFileId));
    if (!info)
        return std::nullopt;
    const char* commandLine = g_app_info_get_commandline(G_APP_INFO(info.get()));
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
    return launchedFrom &&
           DesktopEntries::idOfPath(QFile::decodeName(*launchedFrom)) == desktopFileId;
}

} // namespace

ProcRunningApplications::ProcRunningApplications(LaunchedProcesses& launched)
    : m_launched(launched) {}

QList<RunningApplication> ProcRunningApplications::withBundleIdentifier(const QString& bundleId) {
    QList<qint64> pids = m_launched.live(bundleId);
    const QSet<qint64> own(pids.begin(), pids.end());
    const qint64 self = QCoreApplication::applicationPid();

    QList<qint64> named;
    QList<qint64> byProgram;
    const std::optional<ExecProgram> program = execProgramOf(bundleId);
    for (qint64 pid : ProcFs::processIds()) {
        if (pid == self || own.contains(pid) || !ProcFs::isLive(pid))
            continue;
        if (environmentNames(pid, bundleId))
            named.append(pid);
        else if (program && program->matches(ProcFs::executable(pid), ProcFs::commandLine(pid)))
            byProgram.append(pid);
    }
    pids += named;
    pids += byProgram;
    if (pids.isEmpty())
        return {};
    return {RunningApplication{bundleId, pids}};
}

bool ProcRunningApplications::isFinishedLaunching(const RunningApplication& application) {
    for (qint64 pid : application.processIds) {
        const auto stat = ProcFs::stat(pid);
        if (stat && stat->state != 'Z' && ProcFs::secondsRunning(*stat) >= finishedAfterSeconds)
            return true;
    }
    return false;
}

void ProcRunningApplications::activate(const RunningApplication& application) {
    // Raising windows needs the desktop's own channels; without them the
    // application stays as it is, which is not an error.
    qCDebug(trovendaleLog) << "Already running:" << application.bundleId;
}
