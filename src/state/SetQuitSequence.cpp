/*
 * Closes the applications of a set one at a time, last launched first, and returns the IDs of
 * those that did not end. run() finishes with one application, its request and its wait, before it
 * turns to the next. Cancellation leaves by an exception through both coroutines, so the caller
 * then gets no partial list.
 */
#include "SetQuitSequence.h"

#include "platform/Clock.h"
#include "platform/LogChannel.h"

#include <algorithm>

namespace {
// Wording for the debug log only.
QLatin1String describe(ApplicationCloser::Request request) {
    switch (request) {
    case ApplicationCloser::Request::quitAction:
        return QLatin1String("its quit action");
    case ApplicationCloser::Request::closeWindows:
        return QLatin1String("closing its windows");
    case ApplicationCloser::Request::terminate:
        return QLatin1String("SIGTERM");
    case ApplicationCloser::Request::none:
        break;
    }
    return QLatin1String("no way to ask");
}
} // namespace

SetQuitSequence::SetQuitSequence(ApplicationCloser& closer, Clock& clock, CancellationToken cancel)
    : m_closer(closer), m_clock(clock), m_cancel(std::move(cancel)) {}

QCoro::Task<QStringList> SetQuitSequence::run(QStringList launchOrder) {
    QStringList stillRunning;
    // Launched as A, B, C, they are asked as C, B, A.
    std::reverse(launchOrder.begin(), launchOrder.end());
    for (const QString& bundleId : std::as_const(launchOrder)) {
        const bool running = co_await m_closer.isRunning(bundleId);
        // isRunning() is given no token, so a cancellation during the wait is noticed here, before
        // its answer is used or the closer is called again.
        m_cancel.throwIfCancelled();
        if (!running)
            continue;
        const ApplicationCloser::Request request = co_await m_closer.requestClose(bundleId);
        m_cancel.throwIfCancelled();
        qCDebug(trovendaleLog).noquote()
            << "Asked" << bundleId << "to close by" << describe(request);
        bool ended = false;
        if (request == ApplicationCloser::Request::none) {
            // Nothing to wait for; it may have ended on its own meanwhile.
            const bool runs = co_await m_closer.isRunning(bundleId);
            m_cancel.throwIfCancelled();
            ended = !runs;
        } else {
            ended = co_await waitUntilEnded(bundleId);
        }
        if (!ended)
            stillRunning.append(bundleId);
    }
    co_return stillRunning;
}

QCoro::Task<bool> SetQuitSequence::waitUntilEnded(QString bundleId) {
    // The limit is counted in checks, not measured on the clock, so time spent inside isRunning()
    // comes on top of it.
    constexpr auto checks = closeLimit / checkInterval;
    for (auto check = 0; check < checks; ++check) {
        // Sleeping first gives the application an interval to react, and puts the last check after
        // the last sleep.
        co_await m_clock.sleep(checkInterval, m_cancel);
        const bool running = co_await m_closer.isRunning(bundleId);
        m_cancel.throwIfCancelled();
        if (!running)
            co_return true;
    }
    co_return false;
}
