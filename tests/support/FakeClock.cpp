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
    m_start =
        now.addMSecs(-std::chrono::duration_cast<std::chrono::milliseconds>(m_elapsed).count());
}

QCoro::Task<> FakeClock::sleep(std::chrono::nanoseconds duration) {
    m_requested.append(duration);
    co_await Awaiter{this, m_elapsed + duration};
}

void FakeClock::Awaiter::await_suspend(std::coroutine_handle<> handle) {
    clock->m_sleepers.emplace(deadline, handle);
}

bool FakeClock::resumeNext(std::chrono::nanoseconds limit) {
    if (m_sleepers.empty() || m_sleepers.begin()->first > limit)
        return false;
    const auto first = m_sleepers.begin();
    m_elapsed = std::max(m_elapsed, first->first);
    const auto handle = first->second;
    m_sleepers.erase(first);
    handle.resume();
    return true;
}

void FakeClock::advance(std::chrono::nanoseconds duration) {
    const auto target = m_elapsed + duration;
    while (resumeNext(target))
        QCoreApplication::processEvents();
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
