/*
 * Serializes launches of one application through a lock file named after its ID. hold() and
 * tryHold() both rest on tryOnce(): the first repeats it while the lock is busy, the second asks
 * once. Any other failure is logged and answered with an empty hold.
 */
#include "LaunchLocks.h"

#include "Clock.h"
#include "LogChannel.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <cerrno>
#include <sys/stat.h>

LaunchLocks::LaunchLocks(QString folder, QString why, Clock& clock)
    : m_folder(std::move(folder)), m_why(std::move(why)), m_clock(clock) {}

QString LaunchLocks::pathOf(const QString& bundleId) const {
    // An ID is one file name, whatever it holds.
    return m_folder + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(bundleId)) +
           QStringLiteral(".lock");
}

namespace {
void warnWithoutLock(const QString& bundleId, const QString& error) {
    qCWarning(trovendaleLog).noquote()
        << QStringLiteral("Launching %1 without its launch lock: %2").arg(bundleId, error);
}
} // namespace

FileLock::Result LaunchLocks::tryOnce(const QString& bundleId, LaunchHold& lock, QString& error) {
    if (m_folder.isEmpty()) {
        if (!std::exchange(m_toldWhy, true))
            qCDebug(trovendaleLog).noquote() << "Launching without launch locks:" << m_why;
        // Held with `lock` still empty: both callers pass it on at once, without a wait or a
        // warning.
        return FileLock::Result::held;
    }
    // Retries reuse the FileLock of the first try, so folder and path are set up once per hold.
    if (!lock) {
        // Only the user can enter the runtime folder; the locks' folder is kept the same.
        ::mkdir(QFile::encodeName(m_folder).constData(), S_IRWXU);
        lock = std::make_unique<FileLock>(pathOf(bundleId), FileLock::Sharing::exclusive);
    }
    return lock->tryLock(error);
}

QCoro::Task<LaunchHold> LaunchLocks::hold(QString bundleId, CancellationToken cancel) {
    LaunchHold lock;
    QString error;
    FileLock::Result result = tryOnce(bundleId, lock, error);
    std::chrono::nanoseconds waited{0};
    // `waited` sums the delays asked for, not measured time: at 19.99 s one more sleep follows, so
    // the sum stays below 20.03 s.
    while (result == FileLock::Result::busy && waited < longestWait) {
        const auto delay = std::chrono::nanoseconds(QRandomGenerator::global()->bounded(
            qint64(shortestRetry.count()), qint64(longestRetry.count())));
        co_await m_clock.sleep(delay, cancel);
        waited += delay;
        result = tryOnce(bundleId, lock, error);
    }
    if (result == FileLock::Result::held)
        co_return lock;
    warnWithoutLock(bundleId, error);
    co_return LaunchHold{};
}

std::optional<LaunchHold> LaunchLocks::tryHold(const QString& bundleId) {
    LaunchHold lock;
    QString error;
    const FileLock::Result result = tryOnce(bundleId, lock, error);
    // Only busy gives nullopt; an empty LaunchHold inside the optional means going on unlocked.
    if (result == FileLock::Result::busy)
        return std::nullopt;
    if (result == FileLock::Result::held)
        return lock;
    warnWithoutLock(bundleId, error);
    return LaunchHold{};
}
