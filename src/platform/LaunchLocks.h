#pragma once

#include "CancellationToken.h"
#include "files/FileLock.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class Clock;

// A hold of one application's launch lock; none: the launch goes on unlocked.
using LaunchHold = std::unique_ptr<FileLock>;

// One lock per application across the user's processes (the window and every
// command), held from the check whether the application runs until it has
// been started or the running one activated: two launches never both find it
// missing and start it twice, the later one finds it running. The lock files
// are <folder>/<percent-encoded ID>.lock, in the user's private runtime folder.
class LaunchLocks {
public:
    // Retries come 10 to 30 ms apart, at random: launches that began waiting
    // together do not all try at the same moments, and the lock is taken
    // soon after it is given back.
    static constexpr std::chrono::nanoseconds shortestRetry = std::chrono::milliseconds(10);
    static constexpr std::chrono::nanoseconds longestRetry = std::chrono::milliseconds(30);
    // A holder starts one application, within moments; this long is a stuck one.
    static constexpr std::chrono::nanoseconds longestWait = std::chrono::seconds(20);

    // folder empty: there are no locks, for the reason `why`.
    LaunchLocks(QString folder, QString why, Clock& clock);

    // Waits through the clock while another launch holds the lock. None when
    // there are no locks (said once under --verbose), or when the lock cannot
    // be had (logged): launching goes on without it.
    QCoro::Task<LaunchHold> hold(QString bundleId, CancellationToken cancel);
    // As hold() without waiting: none when another launch holds the lock.
    std::optional<LaunchHold> tryHold(const QString& bundleId);
    QString pathOf(const QString& bundleId) const;

private:
    // The lock is tried once; `lock` stays empty when there are no locks.
    FileLock::Result tryOnce(const QString& bundleId, LaunchHold& lock, QString& error);

    QString m_folder;
    QString m_why;
    Clock& m_clock;
    bool m_toldWhy = false;
};
