#include "RelativeDate.h"

#include <QCoreApplication>

namespace RelativeDate {

namespace {
QString tr(const char* text, int n = -1) {
    return QCoreApplication::translate("RelativeDate", text, nullptr, n);
}

// Whole units either side of now, with "last"/"next" for one of a named unit.
QString spoken(qint64 count, bool past, const char* one, const char* many, const char* last,
               const char* next) {
    if (count == 1 && last)
        return past ? tr(last) : tr(next);
    const QString amount = tr(count == 1 ? one : many, int(count));
    return past ? tr("%1 ago").arg(amount) : tr("in %1").arg(amount);
}
} // namespace

QString text(const QDateTime& moment, const QDateTime& now) {
    const qint64 seconds = moment.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = past ? seconds : -seconds;
    if (span < 60)
        return tr("now");
    if (span < 3600)
        return spoken(span / 60, past, "%n minute", "%n minutes", nullptr, nullptr);
    // Calendar days, so that last evening is "yesterday" this morning.
    const qint64 days = past ? moment.date().daysTo(now.date()) : now.date().daysTo(moment.date());
    if (days == 0)
        return spoken(span / 3600, past, "%n hour", "%n hours", nullptr, nullptr);
    if (days < 7)
        return spoken(days, past, "%n day", "%n days", "yesterday", "tomorrow");
    if (days < 30)
        return spoken(days / 7, past, "%n week", "%n weeks", "last week", "next week");
    if (days < 365)
        return spoken(days / 30, past, "%n month", "%n months", "last month", "next month");
    return spoken(days / 365, past, "%n year", "%n years", "last year", "next year");
}

} // namespace RelativeDate
