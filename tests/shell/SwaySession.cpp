/*
 * Runs a private sway compositor for tests and reports its windows. start() prepares the folders
 * and the configuration, launches the process, then waits first for its two sockets and after that
 * for an answer over IPC. Those sockets are the link to the rest: socketPath() finds them in the
 * runtime folder, environment() hands their paths to clients, and windows() uses that environment
 * to ask swaymsg for the tree. start() therefore has to succeed before the other two give anything
 * useful.
 */
#include "SwaySession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

namespace {
// sway refuses to run as root; the test machines run their tests as root,
// so there it runs as this user, and the clients (root) reach its sockets.
constexpr uid_t swayUser = 65534;

// Walks the tree depth first and appends a window for each node that has a "shell" key. The
// workspace name is passed by value, so a name found on a workspace node holds for that node's
// descendants and not for its siblings.
void collect(const QJsonObject& node, QList<SwaySession::Window>& windows, QString workspace,
             bool floating) {
    if (node.value(QStringLiteral("type")).toString() == QLatin1String("workspace"))
        workspace = node.value(QStringLiteral("name")).toString();
    if (node.contains(QStringLiteral("shell"))) {
        const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
        windows.append(
            {node.value(QStringLiteral("app_id")).toString(),
             node.value(QStringLiteral("name")).toString(),
             node.value(QStringLiteral("shell")).toString(),
             qint64(node.value(QStringLiteral("pid")).toDouble()),
             node.value(QStringLiteral("focused")).toBool(), workspace,
             QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                   rect.value(QStringLiteral("width")).toInt(),
                   rect.value(QStringLiteral("height")).toInt()),
             floating});
    }
    for (const QJsonValue child : node.value(QStringLiteral("nodes")).toArray())
        collect(child.toObject(), windows, workspace, floating);
    // What hangs below a floating node counts as floating too, because the flag is passed on
    // unchanged through the "nodes" recursion above.
    for (const QJsonValue child : node.value(QStringLiteral("floating_nodes")).toArray())
        collect(child.toObject(), windows, workspace, true);
}
} // namespace

SwaySession::SwaySession() = default;

SwaySession::~SwaySession() {
    // Killed and waited for here, for up to five seconds, because the temporary folder that holds
    // its sockets is removed once this body has ended.
    if (m_sway.state() != QProcess::NotRunning) {
        m_sway.kill();
        m_sway.waitForFinished(5000);
    }
}

// Works through the steps in order and returns the reason at the first one that fails. The folder
// permissions and the configuration must be in place before the process starts, since sway reads
// them on its own, possibly as another user.
QString SwaySession::start() {
    const QString sway = QStandardPaths::findExecutable(QStringLiteral("sway"));
    const QString swaymsg = QStandardPaths::findExecutable(QStringLiteral("swaymsg"));
    if (sway.isEmpty() || swaymsg.isEmpty())
        return QStringLiteral("sway is not installed (scripts/install-deps.sh installs it)");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const bool asRoot = geteuid() == 0;
    // Open to pass through for sway's own user; the runtime folder is sway's alone.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                            QFileDevice::ExeOther);
    m_runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(m_runtime);
    // Access for the owner alone is what XDG_RUNTIME_DIR is required to have. As root, ownership
    // then passes to sway's user, who could not create sockets here otherwise.
    QFile::setPermissions(m_runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (asRoot && ::chown(QFile::encodeName(m_runtime).constData(), swayUser, swayUser) != 0)
        return QStringLiteral("cannot hand the runtime folder to sway's user");
    // Windows activated with a valid token take the focus, as on the big
    // desktops; sway's own default only marks them urgent. And like those
    // desktops, it gives the program's window no focus for merely appearing.
    QFile config(m_dir.filePath(QStringLiteral("config")));
    if (!config.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write sway's configuration");
    // The output name is the one outputName() returns, so the two have to change together.
    config.write("output HEADLESS-1 resolution 1280x800\n"
                 "xwayland disable\n"
                 "focus_on_window_activation focus\n"
                 "no_focus [app_id=\"com.trovendale.Vantorelle\"]\n");
    // Closing flushes the text to disk before sway reads it. The read permission for others then
    // lets sway's own user open a file that root wrote.
    config.close();
    config.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadOther);

    // Built from nothing rather than from the caller's environment, so no display or session
    // variable of the surrounding desktop reaches sway. Only PATH is carried over.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    m_sway.setProcessEnvironment(environment);
    // With the channels merged, the readAll() calls in the failure messages below also show what
    // sway wrote to standard error.
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    // The list starts with the program itself. Under setpriv it has to stay there as the command
    // to run; otherwise takeFirst() moves it out to become the program.
    QStringList arguments{sway, QStringLiteral("-c"), config.fileName()};
    if (asRoot) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            return QStringLiteral("setpriv is needed to run sway as another user than root");
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(swayUser),
                                QStringLiteral("--regid=%1").arg(swayUser),
                                QStringLiteral("--clear-groups")} +
                    arguments;
        m_sway.setProgram(setpriv);
    } else {
        m_sway.setProgram(arguments.takeFirst());
    }
    m_sway.setArguments(arguments);
    m_sway.start();
    if (!m_sway.waitForStarted(10000))
        return QStringLiteral("sway did not start");
    const bool ready = QTest::qWaitFor(
        [this] {
            // Ends the wait on an early exit as well as on success, so a sway that dies at once is
            // reported without using up the 30 seconds. The state is checked again afterwards to
            // tell the two apart.
            return m_sway.state() != QProcess::Running ||
                   (!socketPath(QStringLiteral("wayland-")).isEmpty() &&
                    !socketPath(QStringLiteral("sway-ipc.")).isEmpty());
        },
        30000);
    if (!ready || m_sway.state() != QProcess::Running)
        return QStringLiteral("sway did not open its sockets: ") +
               QString::fromLocal8Bit(m_sway.readAll().right(2000));
    // It answers once its configuration is in force.
    if (!QTest::qWaitFor(
            [this] {
                QProcess version;
                // The local QProcess is set up like a client's, so a good answer also shows that
                // environment() points at the right socket. The explicit this is needed because
                // the local variable of the same name hides the method.
                version.setProcessEnvironment(this->environment());
                version.start(QStringLiteral("swaymsg"),
                              {QStringLiteral("-t"), QStringLiteral("get_version")});
                return version.waitForFinished(10000) && version.exitCode() == 0;
            },
            30000))
        return QStringLiteral("sway does not answer: ") +
               QString::fromLocal8Bit(m_sway.readAll().right(2000));
    return {};
}

// Searches by prefix because the rest of the socket's name is not known beforehand. QDir::System
// is the filter that lists sockets, and a ".lock" entry is passed over. Returns an empty string
// while there is no socket yet, which is what start() polls on.
QString SwaySession::socketPath(const QString& prefix) const {
    for (const QFileInfo& entry : QDir(m_runtime).entryInfoList(QDir::System)) {
        if (entry.fileName().startsWith(prefix) &&
            !entry.fileName().endsWith(QLatin1String(".lock")))
            return entry.absoluteFilePath();
    }
    return {};
}

QProcessEnvironment SwaySession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An absolute path: the clients keep runtime folders of their own.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketPath(QStringLiteral("wayland-")));
    environment.insert(QStringLiteral("SWAYSOCK"), socketPath(QStringLiteral("sway-ipc.")));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    // Not the folder the sockets are in, which is why both socket variables carry full paths.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    // With DISPLAY or a platform override inherited from the caller, a client could open its
    // window somewhere other than in this compositor.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

// Asks afresh on each call and blocks for up to ten seconds, so the result is a snapshot; a test
// that waits for a window has to call it repeatedly.
QList<SwaySession::Window> SwaySession::windows() const {
    QProcess tree;
    tree.setProcessEnvironment(environment());
    tree.start(QStringLiteral("swaymsg"),
               {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    QList<Window> windows;
    if (tree.waitForFinished(10000) && tree.exitCode() == 0)
        collect(QJsonDocument::fromJson(tree.readAllStandardOutput()).object(), windows, {}, false);
    return windows;
}
