#pragma once

#include "Clock.h"

// Real time: QCoro timers on the event loop.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::nanoseconds duration) override;
};
