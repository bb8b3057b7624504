// One running window: later starts of the real program hand over to it, on
// a private session bus or, without one, through the instance socket; the
// subcommands work beside it and the window shows what they stored.
#include "PrivateBus.h"
#include "ProgramRun.h"
#include "SwaySession.h"
#include "XvfbSession.h"
#include "platform/linux/x11/X11Activator.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"
#include "shell/WindowEntry.h"
#include "state/AppSetListModel.h"
#include "ui/app/MainWindow.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString program = QStringLiteral(VANTORELLE_BINARY);
const QString busName = QStringLiteral("com.trovendale.Vantorelle");
const QString readyLine = QStringLiteral("The running instance");

qint64 activeWindow(XcbConnection& x) {
    const auto value = x.property(x.root(), x.ewmh()->_NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
    return value && value->size() >= 4 ? *reinterpret_cast<const quint32*>(value->constData()) : 0;
}

std::optional<X11Window> mappedWindowOf(XcbConnection& x, qint64 pid) {
    for (const X11Window& window :
         X11Windows(x).of(X11WindowOwner{QStringLiteral("x.unmatched"), {}, {pid}})) {
        if (window.mapped)
            return window;
    }
    return std::nullopt;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    // A user's home with one set, "Marker", of one application that records
    // each launch.
    struct Home {
        QTemporaryDir dir;
        QProcessEnvironment environment;

        // session: the environment of an X11 or Wayland session to show the
        // window in; none: the window is drawn off screen.
        explicit Home(const QString& busAddress,
                      const std::optional<QProcessEnvironment>& session = std::nullopt)
            : environment(session.value_or(QProcessEnvironment::systemEnvironment())) {
            const QProcessEnvironment home = homeEnvironment(dir.path());
            for (const char* key :
                 {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
                environment.insert(key, home.value(key));
            QDir(dir.path()).mkpath("data/applications");
            QDir(dir.path()).mkpath("run");
            QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
            QFile entry(dir.filePath("data/applications/org.example.Marker.desktop"));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Marker\nExec=" FIXTURES_DIR
                        "/marker %U\n");
            entry.close();
            environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
            environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
            environment.insert("VANTORELLE_MARKER", marker());
            if (!session) {
                environment.insert("QT_QPA_PLATFORM", "offscreen");
                environment.remove("DISPLAY");
                environment.remove("WAYLAND_DISPLAY");
            }
            environment.insert("QT_LOGGING_RULES", "com.trovendale.*=true");
            environment.remove("XDG_ACTIVATION_TOKEN");
            environment.remove("DESKTOP_STARTUP_ID");
            QCOMPARE(run({"create", "Marker", "org.example.Marker"}).exitCode, 0);
        }
        QString marker() const { return dir.filePath("marker"); }
        QString socket() const { return dir.filePath("run/com.trovendale.Vantorelle.socket"); }
        ProgramResult run(const QStringList& args, const QStringList& variables = {}) const {
            QProcessEnvironment env = environment;
            for (const QString& variable : variables)
                env.insert(variable.section('=', 0, 0), variable.section('=', 1));
            return runProgram(program, args, env, dir.path());
        }
    };

    // The window program started first, in the background.
    struct Primary {
        QProcess process;
        QString log;

        // descriptors: the most the process may have open, when not the system's.
        explicit Primary(const Home& home, const QStringList& arguments = {"--background"},
                         rlim_t descriptors = 0) {
            if (descriptors > 0)
                process.setChildProcessModifier([descriptors] {
                    const rlimit limit{descriptors, descriptors};
                    ::setrlimit(RLIMIT_NOFILE, &limit);
                });
            process.setProcessEnvironment(home.environment);
            process.setWorkingDirectory(home.dir.path());
            process.start(program, arguments);
        }
        ~Primary() {
            process.kill();
            process.waitForFinished(10000);
        }
        QString readLog() {
            log += QString::fromUtf8(process.readAllStandardError());
            return log;
        }
        bool ready() { return readLog().contains(readyLine); }
        // What went wrong, for a failure's message.
        QByteArray story() {
            return (readLog() + "\nstate " + QString::number(process.state()) + ", exit " +
                    QString::number(process.exitCode()))
                .toUtf8();
        }
        bool logged(const QString& text) { return readLog().contains(text); }
    };

    // Later starts hand over: Activate with the start's token or startup ID,
    // which the window is brought forward with; links reach it; each ends with 0.
    static void checkHandOver(const Home& home, Primary& primary) {
        const ProgramResult link = home.run({"vantorelle://launch?set=Marker"});
        QCOMPARE(link.exitCode, 0);
        QCOMPARE(link.err, QString());
        QTRY_VERIFY_WITH_TIMEOUT(contentOf(home.marker()).contains("launched"), 20000);

        QCOMPARE(home.run({}, {"XDG_ACTIVATION_TOKEN=token-42"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(primary.logged("activation token: token-42 "), 20000);
        // Already running: a second start in the background shows nothing.
        QCOMPARE(home.run({"--background"}).exitCode, 0);
        QCOMPARE(
            home.run({"vantorelle://show?set=Marker"}, {"DESKTOP_STARTUP_ID=startup-7"}).exitCode,
            0);
        QTRY_VERIFY_WITH_TIMEOUT(primary.logged("startup ID: startup-7"), 20000);
        QCOMPARE(primary.readLog().count("Bringing the window forward"), 2);
        // A start without a display (a terminal elsewhere) hands over as well.
        QCOMPARE(home.run({"vantorelle://launch?set=Marker"},
                          {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="})
                     .exitCode,
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(home.marker()).count("launched"), 2, 20000);
        QCOMPARE(primary.process.state(), QProcess::Running);
    }

private Q_SLOTS:
    void handsOverOnTheSessionBus() {
        PrivateBus bus;
        QCOMPARE(bus.start(), QString());
        Home home(bus.address());
        Primary primary(home);
        QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);
        QDBusConnection connection = bus.connect("test");
        QCOMPARE(connection.interface()->servicePid(busName).value(),
                 uint(primary.process.processId()));

        checkHandOver(home, primary);

        // The program has no actions to activate.
        QDBusMessage action = QDBusMessage::createMethodCall(
            busName, "/com/trovendale/Vantorelle", "org.freedesktop.Application", "ActivateAction");
        action << QString("quit") << QVariantList() << QVariantMap();
        QCOMPARE(connection.call(action).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
        // The name goes with the process: the next start is the instance.
        primary.process.terminate();
        QVERIFY(primary.process.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!connection.interface()->isServiceRegistered(busName), 10000);
        Primary next(home);
        QTRY_VERIFY2_WITH_TIMEOUT(next.ready(), next.story().constData(), 30000);
    }

    void handsOverOnTheSocketWithoutABus() {
        QTemporaryDir noBus;
        Home home("unix:path=" + noBus.filePath("bus"));
        {
            Primary primary(home);
            QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);
            QVERIFY2(primary.log.contains("listening at " + home.socket()),
                     qPrintable(primary.log));
            // Only the user can reach it.
            QCOMPARE(QFileInfo(home.socket()).permissions() &
                         (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther),
                     QFileDevice::Permissions());

            checkHandOver(home, primary);
            // Anything but Activate or Open with links is answered with an error.
            for (const QByteArray& request :
                 {QByteArray("not json\n"), QByteArray("{\"method\":\"Delete\"}\n"),
                  QByteArray("{\"method\":\"Open\",\"uris\":[]}\n"),
                  QByteArray("{\"method\":\"Open\",\"uris\":[7]}\n")}) {
                QLocalSocket peer;
                peer.connectToServer(home.socket());
                QVERIFY(peer.waitForConnected(10000));
                peer.write(request);
                QTRY_VERIFY_WITH_TIMEOUT(peer.canReadLine(), 10000);
                QVERIFY(peer.readLine().startsWith("error"));
            }
            QTRY_COMPARE_WITH_TIMEOUT(primary.readLog().count("Refused a malformed request"), 4,
                                      10000);
            QCOMPARE(primary.process.state(), QProcess::Running);

            // Killed, it leaves its socket behind.
            ::kill(pid_t(primary.process.processId()), SIGKILL);
            QVERIFY(primary.process.waitForFinished(10000));
            QVERIFY(QFileInfo::exists(home.socket()));
        }
        Primary next(home);
        QTRY_VERIFY2_WITH_TIMEOUT(next.ready(), next.story().constData(), 30000);
        QCOMPARE(home.run({}, {"XDG_ACTIVATION_TOKEN=token-43"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(next.logged("activation token: token-43 "), 20000);
    }

    // A runtime folder another user could reach or put in place: the window
    // runs without the socket, and no socket appears in a shared folder.
    void noPrivateRuntimeFolderMeansNoSocket_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("said");
        QTest::newRow("open to others") << "open"
                                        << "is open to other users (mode 0755";
        QTest::newRow("another user's") << "foreign"
                                        << "belongs to another user";
    }
    void noPrivateRuntimeFolderMeansNoSocket() {
        QFETCH(QString, folder);
        QFETCH(QString, said);
        QTemporaryDir noBus;
        Home home("unix:path=" + noBus.filePath("bus"));
        const QString run = home.dir.filePath("run");
        if (folder == "open") {
            QCOMPARE(::chmod(QFile::encodeName(run).constData(), 0755), 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user takes root");
            QCOMPARE(::chown(QFile::encodeName(run).constData(), 65534, 65534), 0);
        }
        Primary primary(home);
        QTRY_VERIFY2_WITH_TIMEOUT(primary.logged("running without the single-instance socket"),
                                  primary.story().constData(), 30000);
        QVERIFY2(primary.log.contains(run + ' ' + said), qPrintable(primary.log));
        QCOMPARE(primary.process.state(), QProcess::Running);
        QCOMPARE(QDir(run).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(!QFileInfo::exists(home.dir.filePath("com.trovendale.Vantorelle.socket")));
        // A start without a display has no window to reach, and says why.
        const ProgramResult handOver =
            home.run({"vantorelle://launch?set=Marker"},
                     {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
        QCOMPARE(handOver.exitCode, 1);
        QVERIFY2(handOver.err.contains(said) && handOver.err.contains("no running Vantorelle"),
                 qPrintable(handOver.err));
        QVERIFY(!contentOf(home.marker()).contains("launched"));
    }

    // A later start checks who listens before it sends anything: a listener
    // of another user in the socket's place receives nothing, and the start fails.
    void aListenerOfAnotherUserIsSentNothing() {
        if (::geteuid() != 0)
            QSKIP("a listener of another user takes root");
        QTemporaryDir noBus;
        Home home("unix:path=" + noBus.filePath("bus"));
        QTemporaryDir shared; // where the other user may make its socket
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
        const QByteArray bound = QFile::encodeName(shared.filePath("socket"));
        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t listener = ::fork();
        if (listener == 0) {
            // The child: only system calls, as another user.
            ::close(report[0]);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(2);
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, bound.constData(), size_t(bound.size()));
            if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(server, 4) != 0)
                ::_exit(3);
            (void)::write(report[1], "L", 1);
            const int peer = ::accept(server, nullptr, nullptr);
            char received[4096];
            ssize_t total = 0;
            pollfd wait{peer, POLLIN, 0};
            while (::poll(&wait, 1, 3000) > 0) {
                const ssize_t n = ::read(peer, received, sizeof received);
                if (n <= 0)
                    break;
                total += n;
            }
            const char verdict = total == 0 ? '0' : '1';
            (void)::write(report[1], &verdict, 1);
            ::_exit(0);
        }
        ::close(report[1]);
        char ready = 0;
        QCOMPARE(::read(report[0], &ready, 1), ssize_t(1));
        QCOMPARE(ready, 'L');
        // Root puts it in the user's place, as a hostile user could where the folder was shared.
        QCOMPARE(::rename(bound.constData(), QFile::encodeName(home.socket()).constData()), 0);

        const ProgramResult start = home.run({"vantorelle://launch?set=Marker"});
        QCOMPARE(start.exitCode, 1);
        QVERIFY2(start.err.contains("another user listens at " + home.socket() +
                                    "; nothing was sent to it"),
                 qPrintable(start.err));
        char verdict = 0;
        QCOMPARE(::read(report[0], &verdict, 1), ssize_t(1));
        QCOMPARE(verdict, '0'); // not a byte of the link, the path or the startup ID
        ::close(report[0]);
        int status = 0;
        ::waitpid(listener, &status, 0);
        QVERIFY(!contentOf(home.marker()).contains("launched"));
    }

    // Connections that never send a line, more than the window takes or has
    // descriptors for: refused or timed out, and the socket keeps working.
    void aFloodOfIdleConnectionsLeavesTheSocketWorking_data() {
        QTest::addColumn<int>("descriptors"); // 0: the system's limit
        QTest::addColumn<QString>("logged");
        QTest::newRow("more than it takes") << 0 << "Refused a connection to the instance socket";
    }
    void aFloodOfIdleConnectionsLeavesTheSocketWorking() {
        QFETCH(int, descriptors);
        QFETCH(QString, logged);
        QTemporaryDir noBus;
        Home home("unix:path=" + noBus.filePath("bus"));
        Primary primary(home, {"--background"}, rlim_t(descriptors));
        QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < 60; ++i) {
            auto& peer = idle.emplace_back(std::make_unique<QLocalSocket>());
            peer->connectToServer(home.socket());
            QVERIFY(peer->waitForConnected(10000));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(primary.logged(logged), primary.story().constData(), 20000);
        if (descriptors == 0) {
            // Each one ends: refused at once, or after a few seconds of silence.
            const auto allClosed = [&idle] {
                return std::all_of(idle.begin(), idle.end(), [](const auto& peer) {
                    return peer->state() == QLocalSocket::UnconnectedState;
                });
            };
            QTRY_VERIFY_WITH_TIMEOUT(allClosed(), 30000);
        }
        idle.clear();
        QVERIFY(QFileInfo::exists(home.socket()));
        QCOMPARE(primary.process.state(), QProcess::Running);
        // The next start hands over to it once the queue has drained; until
        // then it is told the window is busy, and never becomes a second one.
        ProgramResult link;
        QTRY_VERIFY_WITH_TIMEOUT(
            (link = home.run({"vantorelle://launch?set=Marker"})).exitCode == 0, 60000);
        QVERIFY2(!link.err.contains("listening at"), qPrintable(link.err));
        QTRY_VERIFY_WITH_TIMEOUT(contentOf(home.marker()).contains("launched"), 20000);
        QVERIFY(QFileInfo::exists(home.socket()));
        QCOMPARE(primary.process.state(), QProcess::Running);
    }

    // A flood of launch requests on the bus, as a script or a held key sends
    // them: the window runs every one, and an application that stays running
    // is started once; each later launch finds it running.
    void aFloodOfLaunchesStartsAnApplicationOnce() {
        PrivateBus bus;
        QCOMPARE(bus.start(), QString());
        Home home(bus.address());
        QFile entry(home.dir.filePath("data/applications/org.example.Resident.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Resident\nExec=" FIXTURES_DIR
                    "/resident-marker\n");
        entry.close();
        QCOMPARE(home.run({"create", "Stay", "org.example.Resident"}).exitCode, 0);
        Primary primary(home);
        QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);

        QDBusConnection connection = bus.connect("flood");
        constexpr int launches = 100;
        for (int i = 0; i < launches; ++i) {
            QDBusMessage open = QDBusMessage::createMethodCall(
                busName, "/com/trovendale/Vantorelle", "org.freedesktop.Application", "Open");
            open << QStringList{"vantorelle://launch?set=Stay"} << QVariantMap();
            QVERIFY(connection.send(open));
        }
        const auto starts = [&home] { return contentOf(home.marker()).count("started"); };
        const auto foundRunning = [&primary] {
            return primary.readLog().count("Already running: \"org.example.Resident\"");
        };
        QTRY_COMPARE_WITH_TIMEOUT(starts() + foundRunning(), launches, 120000);
        const QList<QByteArray> started = contentOf(home.marker()).trimmed().split('\n');
        for (const QByteArray& line : started)
            ::kill(pid_t(line.split(' ').value(1).toInt()), SIGTERM);
        QCOMPARE(started.size(), 1);
    }

    // A set made a moment ago by a command is found by the link that follows
    // at once, before the window has followed the file on its own.
    void aLinkFindsASetSavedAMomentAgo() {
        QTemporaryDir noBus;
        Home home("unix:path=" + noBus.filePath("bus"));
        Primary primary(home);
        QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("Job%1").arg(i);
            QCOMPARE(home.run({"create", name, "org.example.Marker"}).exitCode, 0);
            QCOMPARE(home.run({"vantorelle://launch?set=" + name}).exitCode, 0);
            QTRY_COMPARE_WITH_TIMEOUT(contentOf(home.marker()).count("launched"), i, 20000);
        }
        QVERIFY2(!primary.logged("App set not found"), primary.story().constData());
    }

    // On X11, for real: the hidden window maps and takes the focus from the
    // window that has it, at a later start's request.
    void raisesTheWindowOnX11() {
        XvfbSession session;
        QCOMPARE(session.start(), QString());
        PrivateBus bus;
        QCOMPARE(bus.start(), QString());
        QProcessEnvironment x11 = session.environment();
        x11.remove("QT_QPA_PLATFORM");
        x11.remove("DBUS_SESSION_BUS_ADDRESS");
        // Under AddressSanitizer: libxkbcommon-x11 copies the X server's
        // unterminated atom names with strndup, which strict string checks
        // take for a read past their end.
        if (x11.contains("ASAN_OPTIONS"))
            x11.insert("ASAN_OPTIONS", x11.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        Home home(bus.address(), x11);
        const auto x = XcbConnection::open(x11);
        QVERIFY(x);
        Primary primary(home);
        QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);
        QVERIFY(!mappedWindowOf(*x, primary.process.processId()));
        QProcess other;
        other.setProcessEnvironment(x11);
        other.start(QStringLiteral(TESTWINDOW_PATH), {"--class", "other,Other"});
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, other.processId()), 20000);
        const quint32 otherWindow = mappedWindowOf(*x, other.processId())->id;
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(*x), qint64(otherWindow), 20000);

        QCOMPARE(home.run({}, {"DESKTOP_STARTUP_ID=test-start_TIME0"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, primary.process.processId()), 20000);
        const quint32 window = mappedWindowOf(*x, primary.process.processId())->id;
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(*x), qint64(window), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(primary.logged("startup ID: test-start_TIME0"), 20000);

        // Covered again, a show link brings it back.
        X11Activator(*x).activate({*mappedWindowOf(*x, other.processId())});
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(*x), qint64(otherWindow), 20000);
        QCOMPARE(home.run({"vantorelle://show?set=Marker"}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(*x), qint64(window), 20000);
        other.kill();
        other.waitForFinished(10000);
    }

    // In a Wayland session, for real: the window is a native one, known to
    // the compositor by the program's desktop file ID; a later start with an
    // activation token from the compositor brings it forward from behind the
    // window that has the focus, hidden or shown; one without keeps it behind.
    void raisesTheWindowOnWayland() {
        SwaySession session;
        if (const QString problem = session.start(); !problem.isEmpty())
            QSKIP(qPrintable("No Wayland compositor to test in: " + problem));
        PrivateBus bus;
        QCOMPARE(bus.start(), QString());
        QProcessEnvironment wayland = session.environment();
        wayland.remove("DBUS_SESSION_BUS_ADDRESS");
        Home home(bus.address(), wayland);
        const auto windowOf = [&session](qint64 pid) -> std::optional<SwaySession::Window> {
            for (const SwaySession::Window& window : session.windows()) {
                if (window.pid == pid)
                    return window;
            }
            return std::nullopt;
        };
        const auto focused = [&session]() -> qint64 {
            for (const SwaySession::Window& window : session.windows()) {
                if (window.focused)
                    return window.pid;
            }
            return 0;
        };

        Primary primary(home);
        QTRY_VERIFY2_WITH_TIMEOUT(primary.ready(), primary.story().constData(), 30000);
        QVERIFY(!windowOf(primary.process.processId()));
        // Another application's window has the focus.
        QProcess other;
        other.setProcessEnvironment(wayland);
        QByteArray otherOutput;
        const auto mapped = [&] {
            return (otherOutput += other.readAllStandardOutput()).contains("mapped\n");
        };
        other.start(QStringLiteral(WAYLANDWINDOW_PATH), {"org.example.Other"});
        QTRY_VERIFY2_WITH_TIMEOUT(mapped(), other.readAllStandardError().constData(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), other.processId(), 20000);
        const auto tokenOfOther = [&other] {
            other.write("token\n");
            QByteArray output;
            if (!QTest::qWaitFor(
                    [&] { return (output += other.readAllStandardOutput()).contains('\n'); },
                    20000))
                return QString();
            return output.startsWith("token ") ? QString::fromUtf8(output.mid(6).trimmed())
                                               : QString();
        };

        // Without a token the window appears behind the focused one.
        const ProgramResult plain = home.run({});
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
        QTRY_VERIFY2_WITH_TIMEOUT(windowOf(primary.process.processId()),
                                  primary.story().constData(), 30000);
        const SwaySession::Window window = *windowOf(primary.process.processId());
        QCOMPARE(window.shell, QStringLiteral("xdg_shell"));
        QCOMPARE(window.appId, QStringLiteral("com.trovendale.Vantorelle"));
        QCOMPARE(window.title, QStringLiteral("Vantorelle"));
        QVERIFY2(!plain.err.contains("no display") && !primary.logged("no display"),
                 primary.story().constData());
        QCOMPARE(focused(), other.processId());

        // With the token the focused window asked the compositor for, as a
        // launcher does, the start that is given it brings the window forward.
        QString token = tokenOfOther();
        QVERIFY(!token.isEmpty());
        QCOMPARE(home.run({}, {"XDG_ACTIVATION_TOKEN=" + token}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(primary.logged("activation token: " + token), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), primary.process.processId(), 20000);

        // Hidden again, and shown by a start with a token.
        other.kill();
        other.waitForFinished(10000);
        otherOutput.clear();
        primary.process.terminate();
        QVERIFY(primary.process.waitForFinished(10000));
        Primary hidden(home);
        QTRY_VERIFY2_WITH_TIMEOUT(hidden.ready(), hidden.story().constData(), 30000);
        other.start(QStringLiteral(WAYLANDWINDOW_PATH), {"org.example.Other"});
        QTRY_VERIFY2_WITH_TIMEOUT(mapped(), other.readAllStandardError().constData(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), other.processId(), 20000);
        token = tokenOfOther();
        QVERIFY(!token.isEmpty());
        QCOMPARE(home.run({}, {"XDG_ACTIVATION_TOKEN=" + token}).exitCode, 0);
        QTRY_VERIFY2_WITH_TIMEOUT(windowOf(hidden.process.processId()), hidden.story().constData(),
                                  30000);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), hidden.process.processId(), 20000);
        other.kill();
        other.waitForFinished(10000);
    }

    // The subcommands are not forwarded to the window: each works on the
    // store under its lock, and the window shows every change.
    void parallelCommandsReachTheRunningWindow() {
        QTemporaryDir noBus;
        Home home("unix:path=" + noBus.filePath("bus"));
        for (const QString& key : home.environment.keys())
            qputenv(key.toLocal8Bit(), home.environment.value(key).toLocal8Bit());
        WindowEntry::WindowProgram window;
        window.window().show();

        std::vector<std::unique_ptr<QProcess>> commands;
        QStringList expected{"Marker"};
        for (int i = 1; i <= 20; ++i) {
            const QString name = QStringLiteral("Set %1").arg(i, 2, 10, QChar('0'));
            expected << name;
            auto& command = commands.emplace_back(std::make_unique<QProcess>());
            command->setProcessEnvironment(home.environment);
            command->start(program, {"create", name, "org.example.Marker"});
        }
        const auto allDone = [&commands] {
            return std::all_of(commands.begin(), commands.end(), [](const auto& command) {
                return command->state() == QProcess::NotRunning;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allDone(), 120000);
        for (const auto& command : commands)
            QVERIFY2(command->exitCode() == 0, command->readAllStandardError().constData());

        QStringList stored;
        for (const QString& line : home.run({"list"}).out.split('\n', Qt::SkipEmptyParts))
            stored << line.section('\t', 0, 0);
        stored.sort();
        QCOMPARE(stored, expected);
        const auto shown = [&window] {
            QStringList names;
            const AppSetListModel& model = window.window().setModel();
            for (int row = 0; row < model.rowCount(); ++row)
                names << model.index(row).data().toString();
            names.sort();
            return names;
        };
        QTRY_COMPARE_WITH_TIMEOUT(shown(), expected, 20000);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
