/*
 * Finds out how long the event loop keeps a 1 ms timer waiting. start() takes both baselines
 * before the timer runs; each tick then measures against the one before and becomes the next
 * baseline, so separate delays do not add up.
 */
#include "StallWatch.h"

#include "Measures.h"

StallWatch::StallWatch() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &StallWatch::tick);
}

void StallWatch::start() {
    m_longestMs = 0;
    m_longestCpuMs = 0;
    m_last = std::chrono::steady_clock::now();
    m_lastCpu = Measures::threadCpuMilliseconds();
    m_timer.start();
}

// Ticks 21 ms apart count as a 20 ms stall; the two maxima may come from different gaps.
void StallWatch::tick() {
    const auto now = std::chrono::steady_clock::now();
    const double cpu = Measures::threadCpuMilliseconds();
    m_longestMs = std::max(m_longestMs,
                           std::chrono::duration<double, std::milli>(now - m_last).count() - 1.0);
    m_longestCpuMs = std::max(m_longestCpuMs, cpu - m_lastCpu);
    m_last = now;
    m_lastCpu = cpu;
}
