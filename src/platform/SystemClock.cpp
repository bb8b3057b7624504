#include "SystemClock.h"

#include <QTimer>
#include <coroutine>

namespace {

// Resumes the sleeper when the timer fires or the token trips, whichever is
// first. The timer and the registration live in the sleeping frame.
struct Wake {
    QTimer* timer;
    CancellationToken::Registration* woken;
    const CancellationToken* cancel;
    std::chrono::milliseconds duration;

    bool await_ready() const noexcept { return cancel->isCancelled(); }

    void await_suspend(std::coroutine_handle<> sleeper) const {
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [woken = woken, sleeper] {
            *woken = {};
            sleeper.resume();
        });
        *woken = cancel->onCancel([timer = timer, sleeper] {
            timer->stop();
            sleeper.resume();
        });
        timer->start(duration);
    }

    void await_resume() const noexcept {}
};

} // namespace

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<> SystemClock::sleep(std::chrono::nanoseconds duration, CancellationToken cancel) {
    QTimer timer;
    CancellationToken::Registration woken;
    const Wake wake{&timer, &woken, &cancel,
                    std::chrono::ceil<std::chrono::milliseconds>(duration)};
    co_await wake;
    cancel.throwIfCancelled();
}
