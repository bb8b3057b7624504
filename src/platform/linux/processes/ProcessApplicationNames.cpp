/*
 * Collects the entry IDs that one process's signs point to, without repeats. The order of the
 * add() calls is the ranking, so moving one changes which name comes first.
 */
#include "platform/linux/processes/ProcessApplicationNames.h"

#include "platform/linux/entries/DesktopEntries.h"
#include "platform/linux/processes/ProcessTable.h"
#include "platform/linux/signals/SystemdUnitNames.h"

namespace ProcessApplicationNames {

QStringList of(const ProcessRecord& process, const QHash<qint64, QString>& launched) {
    QStringList names;
    const auto add = [&names](const QString& name) {
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    };
    // A process not in the map gives an empty string, which add() drops.
    add(launched.value(process.pid));
    if (!process.launchedEntry.isEmpty())
        add(DesktopEntries::idOfPath(process.launchedEntry));
    add(process.flatpakId);
    for (const QString& unit : process.units) {
        for (const QString& id : SystemdUnitNames::idsNamedBy(unit))
            add(id);
    }
    return names;
}

} // namespace ProcessApplicationNames
