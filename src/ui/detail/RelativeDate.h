#pragma once

#include <QDateTime>
#include <QString>

// A moment said relative to another, in named and wide words: "now",
// "yesterday", "2 hours ago", "in 3 days", "last week".
namespace RelativeDate {

QString text(const QDateTime& moment, const QDateTime& now);

} // namespace RelativeDate
