#pragma once

#include <QString>
#include <QStringList>

// Names of the systemd units that desktops run applications in:
// `app[-<launcher>]-<ID>-<random>.scope` and `app[-<launcher>]-<ID>[@<random>].service`.
namespace SystemdUnitNames {

// As `systemd-escape` writes a string: '/' becomes '-'; letters, digits,
// ':', '_' and '.' (but not a leading '.') stay; every other byte is \xNN.
QString escape(const QString& text);
// Undoes the \xNN escapes.
QString unescape(const QString& text);
// The transient scope this program puts a launched process into.
QString launchScope(const QString& desktopId, qint64 pid);
// True when `unit` is an application unit of the desktop file ID.
bool isUnitOf(const QString& unit, const QString& desktopId);
// The desktop file IDs an application unit may be named for, longest first:
// launchers that leave dashes unescaped make the split between launcher and
// ID ambiguous, so every split is given. Empty for any other unit.
QStringList idsNamedBy(const QString& unit);
// The unit names on the paths of a /proc/<pid>/cgroup text.
QStringList unitsInCgroupText(const QByteArray& text);

} // namespace SystemdUnitNames
