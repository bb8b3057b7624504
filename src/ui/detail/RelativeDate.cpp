#include "RelativeDate.h"

#include <QCoreApplication>

namespace RelativeDate {

namespace {
// As a class's tr(), so that lupdate reads the plural texts as such.
QString tr(const char* text, const char* disambiguation = nullptr, qint64 n = -1) {
    return QCoreApplication::translate("RelativeDate", text, disambiguation, int(n));
}

// Whole sentences, each with its plural forms: in some languages "ago" and
// "in" change the words of the amount.
QString minutes(qint64 count, bool past) {
    return past ? tr("%n minute(s) ago", nullptr, count) : tr("in %n minute(s)", nullptr, count);
}
QString hours(qint64 count, bool past) {
    return past ? tr("%n hour(s) ago", nullptr, count) : tr("in %n hour(s)", nullptr, count);
}
QString days(qint64 count, bool past) {
    if (count == 1)
        return past ? tr("yesterday") : tr("tomorrow");
    return past ? tr("%n day(s) ago", nullptr, count) : tr("in %n day(s)", nullptr, count);
}
QString weeks(qint64 count, bool past) {
    if (count == 1)
        return past ? tr("last week") : tr("next week");
    return past ? tr("%n week(s) ago", nullptr, count) : tr("in %n week(s)", nullptr, count);
}
QString months(qint64 count, bool past) {
    if (count == 1)
        return past ? tr("last month") : tr("next month");
    return past ? tr("%n month(s) ago", nullptr, count) : tr("in %n month(s)", nullptr, count);
}
QString years(qint64 count, bool past) {
    if (count == 1)
        return past ? tr("last year") : tr("next year");
    return past ? tr("%n year(s) ago", nullptr, count) : tr("in %n year(s)", nullptr, count);
}
} // namespace

QString text(const QDateTime& moment, const QDateTime& now) {
    const qint64 seconds = moment.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = past ? seconds : -seconds;
    if (span < 60)
        return tr("now");
    if (span < 3600)
        return minutes(span / 60, past);
    // Calendar days, so that last evening is "yesterday" this morning.
    const qint64 dayCount =
        past ? moment.date().daysTo(now.date()) : now.date().daysTo(moment.date());
    if (dayCount == 0)
        return hours(span / 3600, past);
    if (dayCount < 7)
        return days(dayCount, past);
    if (dayCount < 30)
        return weeks(dayCount / 7, past);
    if (dayCount < 365)
        return months(dayCount / 30, past);
    return years(dayCount / 365, past);
}

} // namespace RelativeDate
