#include "Measures.h"

#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>

namespace Measures {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void report(const char* name, double value) {
    QTextStream(stdout) << name << ' ' << value << Qt::endl;
}

} // namespace Measures
