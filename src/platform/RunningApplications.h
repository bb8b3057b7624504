#pragma once

#include <QList>
#include <QString>

// One application that has live processes.
struct RunningApplication {
    QString bundleId;
    QList<qint64> processIds;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// The applications that are running now, by identifier.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // The running applications with this identifier; empty when none runs.
    virtual QList<RunningApplication> withBundleIdentifier(const QString& bundleId) = 0;
    // True once the application has come up far enough to take files and links.
    virtual bool isFinishedLaunching(const RunningApplication& application) = 0;
    // Brings all windows of the application forward, where the desktop allows it.
    virtual void activate(const RunningApplication& application) = 0;
};
