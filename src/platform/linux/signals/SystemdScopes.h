#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QString>
#include <optional>

// Puts launched processes into transient scopes of the systemd user manager,
// as desktop shells do, so that resource control, `systemctl --user` and the
// search for an application's processes see them as that application.
class SystemdScopes {
public:
    explicit SystemdScopes(QDBusConnection bus = QDBusConnection::sessionBus());

    // Moves `pid` into `app-vantorelle-<escaped ID>-<pid>.scope` (mode "fail":
    // an existing unit of that name is left alone). Gives the manager's reason
    // when it refuses, or that none answers; none on success.
    QCoro::Task<std::optional<QString>> moveIntoScope(QString desktopId, qint64 pid);

private:
    QDBusConnection m_bus;
};
