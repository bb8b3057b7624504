/*
 * Starts an X server, learns its display number, then starts a window manager on it and waits
 * until that has announced itself. The order is fixed: startServer sets m_display, and environment
 * builds on it for the window manager, for the readiness checks and for callers. A failure in
 * either step repeats both, and start returns the last error if no attempt succeeds.
 */
#include "XvfbSession.h"

#include "platform/linux/x11/XcbConnection.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTest>

XvfbSession::XvfbSession() = default;

// Replaces both defaults, so --sm-disable is passed only if the caller includes it.
XvfbSession::XvfbSession(QString windowManager, QStringList arguments)
    : m_windowManagerName(std::move(windowManager)),
      m_windowManagerArguments(std::move(arguments)) {}

XvfbSession::~XvfbSession() {
    // The window manager is a client of the server, so it is ended first.
    for (QProcess* process : {&m_windowManager, &m_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QString XvfbSession::start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(m_windowManagerName);
    if (xvfb.isEmpty() || openbox.isEmpty())
        return QStringLiteral("Xvfb and %1 are needed (scripts/install-deps.sh installs them)")
            .arg(m_windowManagerName);

    // Servers started at the same moment can pick the same display number, and
    // then one of them ends, or the window manager meets the other one's
    // display: start both again.
    QString failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        failure = startServer(xvfb);
        if (failure.isEmpty())
            failure = startWindowManager(openbox);
        if (failure.isEmpty())
            return {};
        qWarning("X session attempt %d: %s", attempt + 1, qPrintable(failure));
    }
    return failure;
}

QString XvfbSession::startWindowManager(const QString& program) {
    // After a failed attempt the old process may still run on the previous display, and a QProcess
    // cannot be started again while it is running.
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.kill();
        m_windowManager.waitForFinished(5000);
    }
    m_windowManager.setProgram(program);
    m_windowManager.setArguments(m_windowManagerArguments);
    m_windowManager.setProcessEnvironment(environment());
    // Standard error is merged in so that readAll can put all the output into the failure message
    // below.
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start();
    if (!m_windowManager.waitForStarted(10000))
        return QStringLiteral("%1 did not start").arg(m_windowManagerName);
    // qWaitFor keeps the event loop running between checks, and the message carries the output of
    // both processes because either can be the cause.
    if (!QTest::qWaitFor([this] { return windowManagerReady(); }, 20000))
        return QStringLiteral("%1 did not take over the display %2: %3 (server %4: %5)")
            .arg(m_windowManagerName, m_display, QString::fromLocal8Bit(m_windowManager.readAll()))
            .arg(m_server.state())
            .arg(QString::fromLocal8Bit(m_server.readAllStandardError()));
    return {};
}

QString XvfbSession::startServer(const QString& xvfb) {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    // -displayfd: the server takes a free display number and writes it once it accepts clients.
    m_server.setProgram(xvfb);
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           // No reset when the last client leaves (the readiness check
                           // below): a client connecting mid-reset would be refused.
                           QStringLiteral("-noreset"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("640x480x24")});
    m_server.start();
    if (!m_server.waitForStarted(10000))
        return QStringLiteral("Xvfb did not start");
    QDeadlineTimer deadline(20000);
    QByteArray number;
    // Reads until the newline, as a number without it may be cut short: "1" could be the start of
    // "12". The loop also ends when the server exits, as it may after losing a display number to
    // another one.
    while (!number.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(int(deadline.remainingTime()));
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return QStringLiteral("Xvfb gave no display number: ") +
               QString::fromLocal8Bit(m_server.readAllStandardError());
    // "99" and a newline become ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // Makes a real connection through environment(), which already names the new display, so
    // success here means that later clients can connect too.
    if (!QTest::qWaitFor([this] { return XcbConnection::open(environment()) != nullptr; }, 10000))
        return QStringLiteral("Xvfb on %1 takes no clients: ").arg(m_display) +
               QString::fromLocal8Bit(m_server.readAllStandardError());
    return {};
}

QProcessEnvironment XvfbSession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The server is started without an authority file, so one inherited from the user's session
    // has no use on this display.
    environment.remove(QStringLiteral("XAUTHORITY"));
    // The home and XDG folders lie in a temporary folder, so programs started with this
    // environment do not pick up the user's settings from there.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    return environment;
}

bool XvfbSession::windowManagerReady() const {
    // A window manager that follows EWMH names its check window on the root.
    auto x = XcbConnection::open(environment());
    if (!x)
        return false;
    // A window ID takes 4 bytes. For the stacking list only its presence counts, not its content,
    // since no window need be open yet. While either is missing the result is false and
    // startWindowManager asks again.
    const auto check = x->property(x->root(), x->ewmh()->_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW);
    return check && check->size() >= 4 &&
           x->property(x->root(), x->ewmh()->_NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
}
