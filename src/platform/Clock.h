#pragma once

#include "CancellationToken.h"

#include <QCoroTask>
#include <QDateTime>
#include <chrono>

// Wall-clock time and pauses. Every wait of the program goes through this,
// so tests can run long schedules in virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Ends early when `cancel` trips, at once if it has, throwing CancellationError.
    virtual QCoro::Task<> sleep(std::chrono::nanoseconds duration, CancellationToken cancel) = 0;
    QCoro::Task<> sleep(std::chrono::nanoseconds duration) { return sleep(duration, {}); }
};
