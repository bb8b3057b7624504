/*
 * Finds the systemd units of a process in its cgroup file and tells whether one of them belongs to
 * a desktop ID.
 */
#include "platform/linux/signals/SystemdAppProcesses.h"

#include "platform/linux/signals/SystemdUnitNames.h"

#include <QFile>
#include <algorithm>

namespace SystemdAppProcesses {

QStringList unitsOf(qint64 pid, const QString& procRoot) {
    QFile file(procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/cgroup"));
    // A process that has ended has no such file; the empty list makes belongsTo answer false.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SystemdUnitNames::unitsInCgroupText(file.readAll());
}

bool belongsTo(qint64 pid, const QString& desktopId, const QString& procRoot) {
    const QStringList units = unitsOf(pid, procRoot);
    return std::any_of(units.cbegin(), units.cend(), [&desktopId](const QString& unit) {
        return SystemdUnitNames::isUnitOf(unit, desktopId);
    });
}

} // namespace SystemdAppProcesses
