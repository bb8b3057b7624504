/*
 * Plays applications that answer a close request and end after a set number of later checks.
 */
#include "FakeCloser.h"

#include "FakeClock.h"

void FakeCloser::run(const QString& bundleId, Request answer, int checksToEnd) {
    m_running.insert(bundleId, App{answer, checksToEnd});
}

QStringList FakeCloser::askedIds() const {
    QStringList ids;
    for (const Asked& asked : m_asked)
        ids.append(asked.bundleId);
    return ids;
}

QCoro::Task<bool> FakeCloser::isRunning(QString bundleId) {
    const auto app = m_running.find(bundleId);
    if (app == m_running.end())
        co_return false;
    // Only the application asked last counts down; asking another one pauses it.
    const bool asked = !m_asked.isEmpty() && m_asked.last().bundleId == bundleId;
    // With 2, the first two checks after the request say running and the third ends it.
    if (!asked || app->checksToEnd < 0 || app->checksToEnd-- > 0)
        co_return true;
    m_running.erase(app);
    co_return false;
}

QCoro::Task<ApplicationCloser::Request> FakeCloser::requestClose(QString bundleId) {
    m_asked.append({bundleId, m_clock.elapsed()});
    co_return m_running.value(bundleId, App{Request::none, -1}).answer;
}
