#pragma once

#include <QList>
#include <QString>

// The process folders of a /proc tree (a fixture tree in tests).
namespace ProcessList {

// By rising process ID; zombies left out.
QList<qint64> processIds(const QString& procRoot = QStringLiteral("/proc"));

} // namespace ProcessList
