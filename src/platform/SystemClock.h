#pragma once

#include "Clock.h"

// Real time: timers on the event loop.
class SystemClock final : public Clock {
public:
    using Clock::sleep;

    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::nanoseconds duration, CancellationToken cancel) override;
};
