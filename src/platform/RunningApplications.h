#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// One application that has live processes.
struct RunningApplication {
    QString bundleId;
    QList<qint64> processIds;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// The applications that are running now, by identifier. Finding them reads
// the system's process list and asks the desktop, which can take a while: the
// operations suspend rather than hold the calling thread.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // The running applications with this identifier; empty when none runs.
    virtual QCoro::Task<QList<RunningApplication>> withBundleIdentifier(QString bundleId) = 0;
    // True once the application has come up far enough to take files and links.
    virtual QCoro::Task<bool> isFinishedLaunching(RunningApplication application) = 0;
    // Brings all windows of the application forward, where the desktop allows it.
    virtual QCoro::Task<> activate(RunningApplication application) = 0;
    // Another process may have started something meanwhile: the next
    // question looks anew, never at a reading taken before this call.
    virtual void forgetReadings() {}
    // A question follows soon: the reading it needs may begin now, on a
    // worker, beside the caller's own work.
    virtual void expectQuestion() {}
    // Those of the applications that firm signs of a live process name (this
    // program's launch, the desktop's record of launching it, its sandbox,
    // its systemd unit; not a command line that only looks like it), in the
    // order given: from one look at every process, where the desktop shows
    // no windows.
    virtual QCoro::Task<QStringList> runningAmong(QStringList bundleIds) = 0;
};
