#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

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
};
