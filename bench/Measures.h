#pragma once

#include <QElapsedTimer>
#include <QList>

// The small measures the benchmarks share, so that each figure means the same
// in every table.
namespace Measures {
// The process's peak resident memory so far, since its exec.
long peakKilobytes();
double milliseconds(const QElapsedTimer& timer);
// Processor time, user and system, of the whole process and of this thread.
double processCpuMilliseconds();
double threadCpuMilliseconds();
// This thread's time spent ready to run while others held every processor:
// the part of its time off the processor that is the machine's load, not a wait.
double runQueueMilliseconds();
// The upper middle value of an even count: the tables report what was seen.
double median(QList<double> values);
// One "name value" line on standard output, as the scripts read them.
void report(const char* name, double value);
} // namespace Measures
