#pragma once

#include "CancellationSource.h"

#include <QCoroTask>
#include <QList>
#include <chrono>

class Clock;

// Coroutines waiting, each up to a time of its own, for a moment that other
// code announces (a window opened, the last of some work ended), without polling.
class Wakeups {
public:
    explicit Wakeups(Clock& clock) : m_clock(clock) {}
    Wakeups(const Wakeups&) = delete;
    Wakeups& operator=(const Wakeups&) = delete;

    // Returns after wakeAll() or `longest`, whichever is first; false, at
    // once, when `stop` trips (the waiter's owner may be going away).
    QCoro::Task<bool> wait(std::chrono::milliseconds longest, CancellationToken stop);
    void wakeAll();

private:
    Clock& m_clock;
    QList<CancellationSource*> m_waiters;
};
