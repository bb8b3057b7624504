#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// The longest stall of the main thread while it runs: a 1 ms timer records
// the largest gap between two of its ticks beyond the millisecond, and the
// most processor time the thread spent in one gap.
class StallWatch : public QObject {
public:
    StallWatch();
    // From now on; the gaps seen before are forgotten.
    void start();
    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longestMs; }
    double longestCpuMs() const { return m_longestCpuMs; }

private:
    void tick();

    QTimer m_timer;
    std::chrono::steady_clock::time_point m_last;
    double m_lastCpu = 0;
    double m_longestMs = 0;
    double m_longestCpuMs = 0;
};
