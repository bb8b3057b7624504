#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon), never the user's. Ends the
// daemon when destroyed.
class PrivateBus {
public:
    ~PrivateBus();

    // Empty on success, else what went wrong. The daemon, and each service
    // it starts, runs with `environment`; their standard error goes to
    // `logFile` (none: nowhere).
    QString start(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  const QString& logFile = {});
    QString address() const { return m_address; }
    // A new connection to the bus under `name`, disconnected at the end.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
