#pragma once

#include "platform/Clock.h"

#include <QList>
#include <coroutine>
#include <map>

// Virtual time. Sleeps suspend until the test moves time on, so a ten-second
// schedule runs in no real time.
class FakeClock final : public Clock {
public:
    using Clock::sleep;

    explicit FakeClock(QDateTime start = defaultStart());

    static QDateTime defaultStart();

    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::nanoseconds duration, CancellationToken cancel) override;

    void setNow(const QDateTime& now);
    // Moves time on by `duration`, resuming each sleeper whose time has come, in order.
    void advance(std::chrono::nanoseconds duration);
    // Runs the event loop and jumps from sleep to sleep until nothing is pending.
    void runUntilIdle();

    std::chrono::nanoseconds elapsed() const { return m_elapsed; }
    const QList<std::chrono::nanoseconds>& requestedSleeps() const { return m_requested; }
    int pendingSleeps() const { return int(m_sleepers.size()); }

private:
    using Sleepers = std::multimap<std::chrono::nanoseconds, std::coroutine_handle<>>;

    // A sleeper leaves the queue when its time comes or its token trips.
    struct Awaiter {
        FakeClock* clock;
        std::chrono::nanoseconds deadline;
        const CancellationToken* cancel;
        CancellationToken::Registration* woken; // lives in the sleeping frame
        bool await_ready() const noexcept { return cancel->isCancelled(); }
        void await_suspend(std::coroutine_handle<> handle) const;
        void await_resume() const noexcept {}
    };
    bool resumeNext(std::chrono::nanoseconds limit);

    QDateTime m_start;
    std::chrono::nanoseconds m_elapsed{0};
    Sleepers m_sleepers;
    QList<std::chrono::nanoseconds> m_requested;
};
