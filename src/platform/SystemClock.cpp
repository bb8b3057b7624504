#include "SystemClock.h"

#include <QCoroTimer>

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<> SystemClock::sleep(std::chrono::nanoseconds duration) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration);
    co_await QCoro::sleepFor(ms);
}
