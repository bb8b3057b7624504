/*
 * Each wait() sleeps on the clock under a cancellation source of its own, which wakeAll() or the
 * caller's stop token trips, so waking early is a cancelled sleep.
 */
#include "Wakeups.h"

#include "Clock.h"

QCoro::Task<bool> Wakeups::wait(std::chrono::milliseconds longest, CancellationToken stop) {
    CancellationSource woken;
    m_waiters.append(&woken);
    {
        const CancellationToken::Registration stopping =
            stop.onCancel([&woken] { woken.cancel(); });
        try {
            co_await m_clock.sleep(longest, woken.token());
        } catch (const CancellationError&) {
        }
    }
    if (stop.isCancelled())
        co_return false;
    m_waiters.removeAll(&woken);
    co_return true;
}

void Wakeups::wakeAll() {
    // The list is emptied first, because a waiter resumed by cancel() may change m_waiters during
    // the loop.
    const QList<CancellationSource*> woken = std::exchange(m_waiters, {});
    for (CancellationSource* waiter : woken)
        waiter->cancel();
}
