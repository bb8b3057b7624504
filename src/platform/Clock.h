#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <chrono>

// Wall-clock time and pauses. Every wait of the program goes through this,
// so tests can run long schedules in virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QCoro::Task<> sleep(std::chrono::nanoseconds duration) = 0;
};
