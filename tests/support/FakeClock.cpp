/*
 * Keeps virtual time as a start date plus an elapsed duration. A sleep queues its coroutine under
 * a deadline, and moving time on resumes the queued ones, earliest first. Resumed code runs inside
 * the call that moved the time and may queue further sleeps.
 */
#include "FakeClock.h"

#include <QCoreApplication>
#include <QTimeZone>

FakeClock::FakeClock(QDateTime start) : m_start(std::move(start)) {}

QDateTime FakeClock::defaultStart() {
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
}

QDateTime FakeClock::now() const {
    return m_start.addMSecs(
        std::chrono::duration_cast<std::chrono::milliseconds>(m_elapsed).count());
}

void FakeClock::setNow(const QDateTime& now) {
    // Takes the elapsed time off, so now() gives the wanted time at once while deadlines stay as
    // they were.
    m_start =
        now.addMSecs(-std::chrono::duration_cast<std::chrono::milliseconds>(m_elapsed).count());
}

QCoro::Task<> FakeClock::sleep(std::chrono::nanoseconds duration, CancellationToken cancel) {
    m_requested.append(duration);
    CancellationToken::Registration woken;
    const Awaiter awaiter{this, m_elapsed + duration, &cancel, &woken};
    co_await awaiter;
    // Drops the callback, whose queue position is gone once time has woken the sleeper; a later
    // cancellation would erase and resume it again.
    woken = {};
    cancel.throwIfCancelled();
}

void FakeClock::Awaiter::await_suspend(std::coroutine_handle<> handle) const {
    const auto queued = clock->m_sleepers.emplace(deadline, handle);
    *woken = cancel->onCancel([sleepers = &clock->m_sleepers, queued, handle] {
        sleepers->erase(queued);
        handle.resume();
    });
}

bool FakeClock::resumeNext(std::chrono::nanoseconds limit) {
    if (m_sleepers.empty() || m_sleepers.begin()->first > limit)
        return false;
    const auto first = m_sleepers.begin();
    m_elapsed = std::max(m_elapsed, first->first);
    const auto handle = first->second;
    // Removed before resuming, since the coroutine may change the queue.
    m_sleepers.erase(first);
    handle.resume();
    return true;
}

void FakeClock::advance(std::chrono::nanoseconds duration) {
    const auto target = m_elapsed + duration;
    while (resumeNext(target))
        QCoreApplication::processEvents();
    // With a sleeper due at 2 s, advancing by 5 s stops there and then ends at 5 s.
    m_elapsed = target;
}

void FakeClock::runUntilIdle() {
    for (;;) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (!resumeNext(std::chrono::nanoseconds::max()))
            return;
    }
}
