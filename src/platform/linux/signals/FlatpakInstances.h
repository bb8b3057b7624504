#pragma once

#include <QList>
#include <QString>
#include <optional>

// Processes inside a Flatpak sandbox, told by the sandbox's own
// /.flatpak-info (group [Application], key name), whoever started them.
namespace FlatpakInstances {

// The Flatpak application ID of the process; none outside a sandbox or
// when its root cannot be read.
std::optional<QString> applicationOf(qint64 pid, const QString& procRoot = QStringLiteral("/proc"));

} // namespace FlatpakInstances
