#pragma once

#include "platform/Clock.h"

#include <QList>
#include <coroutine>
#include <map>

// Virtual time. Sleeps suspend until the test moves time on, so a ten-second
// schedule runs in no real time.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = defaultStart());

    static QDateTime defaultStart();

    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::nanoseconds duration) override;

    void setNow(const QDateTime& now);
    // Moves time on by `duration`, resuming each sleeper whose time has come, in order.
    void advance(std::chrono::nanoseconds duration);
    // Runs the event loop and jumps from sleep to sleep until nothing is pending.
    void runUntilIdle();

    std::chrono::nanoseconds elapsed() const { return m_elapsed; }
    const QList<std::chrono::nanoseconds>& requestedSleeps() const { return m_requested; }
    int pendingSleeps() const { return int(m_sleepers.size()); }

private:
    struct Awaiter {
        FakeClock* clock;
        std::chrono::nanoseconds deadline;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };
    bool resumeNext(std::chrono::nanoseconds limit);

    QDateTime m_start;
    std::chrono::nanoseconds m_elapsed{0};
    std::multimap<std::chrono::nanoseconds, std::coroutine_handle<>> m_sleepers;
    QList<std::chrono::nanoseconds> m_requested;
};
