/*
 * Starts a dbus-daemon, reads the address it prints and opens named connections to it. start must
 * succeed before connect is called, since connect uses the stored address. The destructor drops
 * those connections before it ends the daemon.
 */
#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

PrivateBus::~PrivateBus() {
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QString PrivateBus::start(const QProcessEnvironment& environment, const QString& logFile) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("dbus-daemon is needed (scripts/install-deps.sh installs it)");
    m_daemon.setProgram(daemon);
    // --nofork keeps the daemon as the direct child that m_daemon watches and kills; the address
    // goes to standard output, which is read below.
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setStandardErrorFile(logFile.isEmpty() ? QProcess::nullDevice() : logFile);
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start");
    QDeadlineTimer deadline(20000);
    QByteArray line;
    // The address can arrive in pieces, and only the newline shows that it is complete. A daemon
    // that exits ends the wait before the deadline.
    while (!line.contains('\n') && !deadline.hasExpired() &&
           m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
        line += m_daemon.readAllStandardOutput();
    }
    if (!line.contains('\n'))
        return QStringLiteral("dbus-daemon gave no address");
    m_address = QString::fromUtf8(line.trimmed());
    return {};
}

QDBusConnection PrivateBus::connect(const QString& name) {
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
