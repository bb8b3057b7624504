#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct ProcessRecord;

// The applications the firm signs of one process name, strongest first:
// this program's launch of it, GIO's record of launching it (the launched
// process alone, not its children), its Flatpak sandbox, the systemd units
// it runs in (every way each unit's name may split). Never its command line.
// Blocking only on the application folders' paths, cheap enough for a
// worker's reading of every process.
namespace ProcessApplicationNames {

QStringList of(const ProcessRecord& process, const QHash<qint64, QString>& launched);

} // namespace ProcessApplicationNames
