#pragma once

#include <QDateTime>

// The dates a document can hold: the stored form writes a four-digit year,
// so only the years 0001 to 9999 (UTC) are written and read back.
namespace StorableDates {

constexpr qint64 firstMSecs = -62135596800000; // 0001-01-01T00:00:00.000Z
constexpr qint64 lastMSecs = 253402300799999;  // 9999-12-31T23:59:59.999Z

inline bool contains(const QDateTime& date) {
    if (!date.isValid())
        return false;
    const qint64 msecs = date.toMSecsSinceEpoch();
    return msecs >= firstMSecs && msecs <= lastMSecs;
}

} // namespace StorableDates
