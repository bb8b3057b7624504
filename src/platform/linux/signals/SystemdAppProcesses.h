#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Processes that run in a systemd unit named for an application, whoever
// launched them: desktop shells, docks and this program put each launch into
// `app-…-<ID>-….scope` or `app-…-<ID>@….service`.
namespace SystemdAppProcesses {

// The unit names on the process's cgroup paths (escapes kept).
QStringList unitsOf(qint64 pid, const QString& procRoot = QStringLiteral("/proc"));
bool belongsTo(qint64 pid, const QString& desktopId,
               const QString& procRoot = QStringLiteral("/proc"));

} // namespace SystemdAppProcesses
