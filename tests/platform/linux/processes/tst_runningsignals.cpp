#include "FakeClock.h"
#include "FixtureApplications.h"
#include "PrivateBus.h"
#include "XvfbSession.h"
#include "platform/CancellationSource.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcFs.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/signals/SessionDesktopSignals.h"
#include "platform/linux/startup/X11StartupListener.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QCoroTask>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// Answers StartTransientUnit and records the scope names asked for.
class ScopeRecorder : public QDBusVirtualObject {
public:
    QStringList scopes;
    QString introspect(const QString&) const override { return {}; }
    // Returning false leaves any other method to Qt. The scope name is the call's first argument;
    // a call without arguments would be recorded as an empty string.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("StartTransientUnit"))
            return false;
        scopes.append(message.arguments().value(0).toString());
        // The caller gets a job path as it would from systemd, but no unit is created and the
        // process stays where it was.
        connection.send(message.createReply(QVariant::fromValue(
            QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1")))));
        return true;
    }
};

} // namespace

// Running applications, finished launching and activation with the desktop's
// signals in place: a private X server with openbox, a private session bus
// with a systemd manager of the test's own, applications launched through GIO.
class TestRunningSignals : public QObject {
    Q_OBJECT

private:
    // Holds the copied programs and the desktop entries. As the first member it is destroyed last,
    // after the bus and the X server have ended.
    QTemporaryDir m_root;
    XvfbSession m_session;
    PrivateBus m_bus;
    ScopeRecorder m_systemd;
    FakeClock m_clock;
    LaunchedProcesses m_launched;
    // Lent as a raw pointer to m_workspace and m_running, so it must be created before them and
    // reset after them.
    std::unique_ptr<DesktopSignals> m_signals;
    std::unique_ptr<GioWorkspace> m_workspace;
    std::unique_ptr<ProcRunningApplications> m_running;
    // Processes a test starts itself instead of through m_workspace. m_launched does not list
    // them, so cleanupTestCase ends them separately.
    QList<QProcess*> m_processes;
    QByteArray m_busApp;

    // In process 4321, "Windowed" gives org.example.run4321.Windowed. The letters before the
    // number matter, because an element of a bus name may not begin with a digit.
    static QString appId(const char* name) {
        return FixtureApplications::uniqueId(QStringLiteral("org.example.run"), name);
    }
    QByteArray program(const QString& original, const QString& name) {
        return FixtureApplications::copyProgram(m_root, original, name);
    }
    // QVERIFY returns from this helper only: the test is marked as failed, but the caller goes on
    // with its next line.
    void writeEntry(const QString& id, const QByteArray& lines) {
        QVERIFY(FixtureApplications::writeEntry(m_root, id, lines));
    }
    QUrl entry(const QString& id) const {
        return QUrl::fromLocalFile(FixtureApplications::entryPath(m_root, id));
    }
    // Runs the event loop until the launch coroutine ends. The tests expect nullopt, so a returned
    // string fails them and shows up in the output.
    std::optional<QString> launch(const QString& id) {
        return QCoro::waitFor(m_workspace->launch(entry(id), {}, {}));
    }
    // With nothing running the result is a default RunningApplication, so a caller fails in its
    // comparison instead of reading the first element of an empty list.
    RunningApplication runningOne(const QString& id) {
        const QList<RunningApplication> running =
            QCoro::waitFor(m_running->withBundleIdentifier(id));
        return running.isEmpty() ? RunningApplication{} : running.first();
    }
    bool finished(const RunningApplication& application) {
        return QCoro::waitFor(m_running->isFinishedLaunching(application));
    }
    // Goes from the root window's _NET_ACTIVE_WINDOW to that window's _NET_WM_PID. Both are 32-bit
    // values, so fewer than 4 bytes count as absent and give 0, which matches no launched process.
    // Polling callers get the present state, as each call asks the server anew.
    qint64 activeWindowPid() {
        auto x = XcbConnection::open(m_session.environment());
        const auto active = x->property(x->root(), x->ewmh()->_NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
        if (!active || active->size() < 4)
            return 0;
        const auto pid = x->property(*reinterpret_cast<const quint32*>(active->constData()),
                                     x->ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL);
        return pid && pid->size() >= 4 ? *reinterpret_cast<const quint32*>(pid->constData()) : 0;
    }

private Q_SLOTS:
    void initTestCase() {
        QString failure = m_session.start();
        if (failure.isEmpty())
            failure = m_bus.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        // GIO reads its folders once; launched applications inherit the rest.
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        // The system and config folders are not created here; pointing at them keeps desktop
        // entries installed on the machine out of the test.
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        const QProcessEnvironment x11 = m_session.environment();
        // Only these two are copied: the session's own XDG folders would replace the ones just set
        // under m_root.
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, x11.value(QString::fromLatin1(name)).toUtf8());
        // The loop above can only set values, so a variable that the session's environment leaves
        // out has to be removed by hand.
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());

        QDBusConnection systemd = m_bus.connect(QStringLiteral("systemd"));
        // The object is registered before the name is taken, so whoever sees the name finds the
        // object behind it.
        QVERIFY(
            systemd.registerVirtualObject(QStringLiteral("/org/freedesktop/systemd1"), &m_systemd));
        QVERIFY(systemd.registerService(QStringLiteral("org.freedesktop.systemd1")));

        // writeEntry opens the file but creates no folders, so this comes before the first entry.
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("data/applications"))));
        // Programs of this test's own: other tests run the same helpers at the same time, and
        // an application's processes are also found by the program they run.
        const QByteArray window =
            program(QStringLiteral(TESTWINDOW_PATH), QStringLiteral("window"));
        // The same helper under a second name, so that the processes of Windowed and Cover cannot
        // be confused by their program.
        const QByteArray cover = program(QStringLiteral(TESTWINDOW_PATH), QStringLiteral("cover"));
        const QByteArray sleeper = program(QStringLiteral(SLEEPER_PATH), QStringLiteral("sleeper"));
        m_busApp = program(QStringLiteral(DBUSAPP_PATH), QStringLiteral("busapp"));
        writeEntry(appId("Windowed"), "StartupNotify=true\nStartupWMClass=windowed\nExec=" +
                                          window + " --delay 200 --class windowed,Windowed\n");
        writeEntry(appId("Cover"), "Exec=" + cover + " --class cover,Cover\n");
        writeEntry(appId("Windowless"), "Exec=" + sleeper + "\n");
        // The sleeper maps no window to end the startup sequence, so it is still open when the
        // test cancels the launch.
        writeEntry(appId("NeverMaps"), "StartupNotify=true\nExec=" + sleeper + "\n");
        writeEntry(appId("BusApp"), "DBusActivatable=true\nExec=" + m_busApp + " " +
                                        appId("BusApp").toUtf8() + "\n");

        m_signals = std::make_unique<SessionDesktopSignals>(
            m_clock, x11, m_bus.connect(QStringLiteral("signals")));
        m_workspace = std::make_unique<GioWorkspace>(m_launched, m_signals.get());
        m_running = std::make_unique<ProcRunningApplications>(m_launched, m_signals.get());
    }
    void cleanupTestCase() {
        for (const qint64 pid : m_launched.all())
            ::kill(pid_t(pid), SIGKILL);
        for (QProcess* process : std::as_const(m_processes)) {
            process->kill();
            process->waitForFinished(5000);
        }
        qDeleteAll(m_processes);
        m_running.reset();
        m_workspace.reset();
        m_signals.reset();
        m_clock.runUntilIdle();
    }

    // The list of scopes is compared as a whole, so this must stay the first launch of the run: an
    // earlier one would have added its own scope. The scope request and the window arrive after
    // the launch returns, hence the polling. The process is left running for the activation test.
    void launchFinishesWhenItsWindowMaps() {
        QCOMPARE(launch(appId("Windowed")), std::nullopt);
        const QList<qint64> pids = m_launched.live(appId("Windowed"));
        QCOMPARE(pids.size(), 1);
        // The process went into a scope of its own.
        QTRY_COMPARE_WITH_TIMEOUT(m_systemd.scopes,
                                  QStringList{QStringLiteral("app-vantorelle-%1-%2.scope")
                                                  .arg(appId("Windowed"))
                                                  .arg(pids.first())},
                                  20000);
        // Without any process to go by, only the window and the startup sequence tell.
        const RunningApplication byWindowOnly{appId("Windowed"), {}};
        QTRY_VERIFY_WITH_TIMEOUT(finished(byWindowOnly), 20000);
        QCOMPARE(runningOne(appId("Windowed")).processIds, pids);
    }

    void windowlessProcessIsFinishedAtTheFirstCheck() {
        QCOMPARE(launch(appId("Windowless")), std::nullopt);
        const QList<qint64> pids = m_launched.live(appId("Windowless"));
        QCOMPARE(pids.size(), 1);
        // Waits until the process is at least one second old. The check that follows is not
        // polled, so its first answer has to be yes.
        QTRY_VERIFY_WITH_TIMEOUT(ProcFs::secondsRunning(*ProcFs::stat(pids.first())) >= 1.0, 20000);
        // Already running: no window is needed, and nothing waits for one.
        QVERIFY(finished(runningOne(appId("Windowless"))));
    }

    void aLaunchGivenUpEndsItsStartupSequence() {
        // Listens on an X connection of its own, as another client would, and is in place before
        // the launch so that it misses no message.
        X11StartupListener observer(XcbConnection::open(m_session.environment()));
        QSignalSpy messages(&observer, &X11StartupListener::received);
        CancellationSource launch;
        const QString id = appId("NeverMaps");
        QCOMPARE(QCoro::waitFor(m_workspace->launch(entry(id), {}, launch.token())), std::nullopt);
        const QStringList open = m_signals->openStartupIds(id);
        QCOMPARE(open.size(), 1);

        // The launch has already returned successfully, so this also shows that its token still
        // governs the open sequence.
        launch.cancel(); // the launch waiting for it goes away

        // Checked without polling, so the ID must be gone by the time cancel returns. The removal
        // message travels through the X server and is waited for below.
        QVERIFY(m_signals->openStartupIds(id).isEmpty());
        const StartupMessage removal = StartupMessage::remove(open.first());
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(messages.cbegin(), messages.cend(),
                                             [&removal](const QList<QVariant>& m) {
                                                 return m.at(0).value<StartupMessage>() == removal;
                                             }),
                                 20000);
    }

    void activationRaisesTheLaunchedApplication() {
        // value(0) gives 0 when the first test left no live process, and the next line then stops
        // this test.
        const qint64 windowed = m_launched.live(appId("Windowed")).value(0);
        QVERIFY(windowed > 0);
        QCOMPARE(launch(appId("Cover")), std::nullopt);
        const qint64 cover = m_launched.live(appId("Cover")).value(0);
        // Cover must be seen in front first; otherwise the last check could pass merely because
        // Windowed had been active all along.
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowPid(), cover, 20000);
        QCoro::waitFor(m_running->activate(runningOne(appId("Windowed"))));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowPid(), windowed, 20000);
    }

    void busApplicationRunsByItsName() {
        const QString id = appId("BusApp");
        QVERIFY(QCoro::waitFor(m_running->withBundleIdentifier(id)).isEmpty());
        // Started by someone else: no environment or command line of ours to go by.
        auto* application = new QProcess(this);
        // Listed before it starts, so that cleanupTestCase ends it even when a check below returns
        // early.
        m_processes.append(application);
        application->start(QFile::decodeName(m_busApp), {id});
        QVERIFY(application->waitForReadyRead(20000));
        QCOMPARE(application->readLine().trimmed(), QByteArray("ready"));
        const RunningApplication running = runningOne(id);
        QCOMPARE(running.processIds, QList<qint64>{application->processId()});
        // Asked with no process IDs, so the answer has to come from the application ID alone.
        QVERIFY(finished(RunningApplication{id, {}}));
        QCoro::waitFor(m_running->activate(running));
        QTRY_VERIFY_WITH_TIMEOUT(application->canReadLine(), 20000);
        const QByteArray line = application->readLine().trimmed();
        // The program's output shows that activation handed it a startup ID. A line such as
        // "Activate desktop-startup-id=vantorelle-7_TIME0" passes; _TIME is where such an ID
        // carries its timestamp.
        QVERIFY2(line.startsWith("Activate desktop-startup-id=vantorelle-") &&
                     line.contains("_TIME"),
                 line.constData());
    }
};

// A QCoreApplication needs no display, which matters because the X server starts only in
// initTestCase, after the application object exists.
QTEST_GUILESS_MAIN(TestRunningSignals)
#include "tst_runningsignals.moc"
