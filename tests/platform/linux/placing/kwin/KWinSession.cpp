/*
 * Runs kwin_wayland as a child process inside a temporary folder and reads its windows back
 * through its scripting interface. start prepares folders, configuration and environment and waits
 * until KWin can be reached; environment then points clients at its socket. state loads a script
 * over D-Bus and picks the answer out of KWin's own output. So start must have succeeded before
 * state is called, and the bus given to it must still exist then.
 */
#include "KWinSession.h"

#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

// KWin has to be gone before the members are destroyed, since m_dir then removes the folder KWin
// runs in.
KWinSession::~KWinSession() {
    if (m_kwin.state() != QProcess::NotRunning) {
        m_kwin.kill();
        m_kwin.waitForFinished(5000);
    }
}

// Each step that fails returns its reason at once. A second call on the same object ends at the
// copy, because QFile::copy does not overwrite a file.
QString KWinSession::start(PrivateBus& bus) {
    m_bus = &bus;
    const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    if (kwin.isEmpty())
        return QStringLiteral("kwin_wayland is not installed (Debian: kwin-wayland)");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    // A copy without the file capabilities the package gives it, which a
    // container may not grant (exec then fails); it needs none headless.
    const QString copy = m_dir.filePath(QStringLiteral("kwin_wayland"));
    if (!QFile::copy(kwin, copy))
        return QStringLiteral("cannot copy kwin_wayland");
    QDir().mkpath(runtimeFolder());
    // A runtime folder must belong to its user alone (mode 0700), while mkpath leaves the mode to
    // the umask.
    QFile::setPermissions(runtimeFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(m_dir.filePath(QStringLiteral("config")));
    QFile config(m_dir.filePath(QStringLiteral("config/kwinrc")));
    if (!config.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write kwinrc");
    // Written before KWin starts, which reads it then. The placing tests count on these four
    // desktops.
    config.write("[Desktops]\nNumber=4\nRows=1\n");
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    // The display variables of a surrounding session would point KWin at that session, and a
    // platform set for Qt would override its own choice.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    m_kwin.setProcessEnvironment(environment);
    // state() looks for a script's printed line with readAll, which reads a single channel, so
    // both are merged into it.
    m_kwin.setProcessChannelMode(QProcess::MergedChannels);
    m_kwin.start(copy, {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
                        QStringLiteral("--socket"), QStringLiteral("kwin-test"),
                        QStringLiteral("--width"), QStringLiteral("1280"),
                        QStringLiteral("--height"), QStringLiteral("800")});
    if (!m_kwin.waitForStarted(10000))
        return QStringLiteral("kwin_wayland did not start");
    QDBusConnection connection = bus.connect(QStringLiteral("kwin-session"));
    // The wait also ends when KWin exits, so a crash does not cost the full 30 seconds; the state
    // is therefore checked again below. The bus name is needed for state(), the socket file for
    // clients.
    const bool ready = QTest::qWaitFor(
        [&] {
            return m_kwin.state() != QProcess::Running ||
                   (connection.interface()->isServiceRegistered(QStringLiteral("org.kde.KWin")) &&
                    QFile::exists(QDir(runtimeFolder()).filePath(QStringLiteral("kwin-test"))));
        },
        30000);
    if (!ready || m_kwin.state() != QProcess::Running)
        return QStringLiteral("kwin_wayland did not come up: ") +
               QString::fromLocal8Bit(m_kwin.readAll().right(2000));
    return {};
}

QProcessEnvironment KWinSession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A full path instead of a socket name: Wayland clients then find the socket whatever their
    // own XDG_RUNTIME_DIR is.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                       QDir(runtimeFolder()).filePath(QStringLiteral("kwin-test")));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

QJsonObject KWinSession::state() {
    // Each call has its own marker, kwin-test-state-1 and then kwin-test-state-2, so a late answer
    // to an earlier call is not taken for this one's.
    const QString marker = QStringLiteral("kwin-test-state-%1").arg(++m_probes);
    QFile script(m_dir.filePath(marker + QStringLiteral(".js")));
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("const windows = [];\n"
                 "for (const w of workspace.clientList()) {\n"
                 "    if (!w.normalWindow) continue;\n"
                 "    const f = w.frameGeometry;\n"
                 "    windows.push({pid: w.pid, caption: w.caption, desktop: w.desktop,\n"
                 "                  frame: [f.x, f.y, f.width, f.height]});\n"
                 "}\n"
                 "print(\"" +
                 marker.toUtf8() +
                 " \" + JSON.stringify({current: workspace.currentDesktop, windows: windows}));\n");
    script.close();
    QDBusConnection connection = m_bus->connect(QStringLiteral("kwin-session"));
    QDBusMessage load = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("loadScript"));
    load << script.fileName() << marker;
    // Loading does not run the script yet; the start call below does. An error reply, or one that
    // is no int, makes the result invalid.
    const QDBusReply<int> id = connection.call(load);
    if (!id.isValid())
        return {};
    // Started as the program starts its own (see KWinScripting).
    connection.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("start")));
    QByteArray output;
    // The space at the end keeps the marker of call 1 from matching that of call 10.
    const QByteArray prefix = "js: " + marker.toUtf8() + ' ';
    const bool reported = QTest::qWaitFor(
        [&] {
            // Output arrives in pieces and may hold other messages first. Waiting for the line
            // break after the prefix makes sure that the JSON is complete.
            output += m_kwin.readAll();
            return output.contains(prefix) && output.indexOf('\n', output.indexOf(prefix)) > 0;
        },
        10000);
    // Unloaded before the answer is looked at, so a script that never reported does not stay in
    // KWin either.
    QDBusMessage unload = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    unload << marker;
    connection.call(unload);
    const qsizetype start = output.indexOf(prefix);
    if (!reported || start < 0)
        return {};
    const qsizetype from = start + prefix.size();
    // Takes what stands between the prefix and the end of its line. Text that is not a JSON object
    // gives an empty object, the same result as a failure.
    return QJsonDocument::fromJson(output.mid(from, output.indexOf('\n', from) - from)).object();
}
