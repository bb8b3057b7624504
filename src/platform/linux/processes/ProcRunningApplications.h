#pragma once

#include "platform/RunningApplications.h"
#include "platform/linux/placing/WindowOwners.h"
#include "platform/linux/signals/DesktopSignals.h"

#include <QHash>
#include <memory>

class EntryPrograms;
class LaunchedProcesses;
class ProcessScans;
class ProcessTable;

// A process as one reading found it: its start time tells it apart from a
// later process that is given the same ID.
struct TiedProcess {
    qint64 pid = 0;
    quint64 startTicks = 0;
};

// What a request to close an application goes by.
struct TiedProcesses {
    DesktopApp app;
    QList<TiedProcess> processes;
};

// Running applications found among the live processes, in this order: those
// this program started; those in a systemd unit named for the entry; the one
// GIO launched for the entry (GIO_LAUNCHED_DESKTOP_FILE with its
// GIO_LAUNCHED_DESKTOP_FILE_PID, set by every GIO-based launcher, desktop
// shells included); Flatpak instances of the ID; those running the entry's
// Exec program with its arguments, unless a stronger sign ties them to
// another application; with the desktop's signals, the owner of a D-Bus
// application's bus name and, on X11, its windows. A wrapper or interpreter
// (env, sh -c, flatpak run, python3 ...) never counts as the application: a
// false "running" would keep the application from starting.
// An application has finished launching once one of its processes has been
// running for a second, or sooner when the desktop's signals tell so (its
// startup sequence completed, a window mapped, its bus name owned).
// Reading /proc and the entries runs on a worker thread; one reading serves
// the questions of one decision.
class ProcRunningApplications final : public RunningApplications, public WindowOwners {
public:
    explicit ProcRunningApplications(LaunchedProcesses& launched,
                                     DesktopSignals* signals = nullptr);
    ~ProcRunningApplications() override;

    QCoro::Task<QList<RunningApplication>> withBundleIdentifier(QString bundleId) override;
    QCoro::Task<bool> isFinishedLaunching(RunningApplication application) override;
    QCoro::Task<> activate(RunningApplication application) override;
    void forgetReadings() override;
    void expectQuestion() override;
    QCoro::Task<QStringList> runningAmong(QStringList bundleIds) override;

    // The processes that firm signs tie to the application: this program's
    // own launch, a systemd unit named for it, GIO's record of launching it,
    // its Flatpak sandbox. Never a process that only its command line
    // matches: that is a guess, good enough to tell "running", not to end.
    QCoro::Task<TiedProcesses> tiedProcesses(QString bundleId);
    // Those processes with all their descendants (the program a launcher
    // script starts, a browser's other processes): whose windows are the
    // application's own.
    QCoro::Task<QList<qint64>> tiedProcessTree(QString bundleId) override;
    // What the firm signs name as the application of each live process
    // (ProcessApplicationNames), strongest first, from one reading.
    QCoro::Task<QHash<qint64, QStringList>> applicationNames() override;

    static constexpr double finishedAfterSeconds = 1.0;

private:
    // One reading's processes of the application, strongest sign first.
    struct Search {
        std::shared_ptr<const ProcessTable> table;
        DesktopApp app;
        QList<qint64> pids;
    };
    QCoro::Task<Search> search(QString bundleId, bool byCommandLine);
    QCoro::Task<DesktopApp> desktopAppOf(QString bundleId);

    LaunchedProcesses& m_launched;
    DesktopSignals* m_signals;
    std::unique_ptr<ProcessScans> m_scans;
    std::shared_ptr<EntryPrograms> m_programs; // shared with the worker threads
    QHash<QString, DesktopApp> m_apps;         // as the latest look at each entry found them
};
