/*
 * Asks real applications to close and checks which kind of request was used and whether the
 * process ended. Each fixture is a desktop entry with its own copy of a helper program, launched
 * through m_workspace and recorded in m_launched; m_running and m_signals let m_closer find the
 * application and choose between its quit action, its windows and SIGTERM. The first test sends
 * one request and waits in real time. The second runs a whole SetQuitSequence on the fake clock,
 * so that its time limit passes without a real wait.
 */
#include "FakeClock.h"
#include "FixtureApplications.h"
#include "PrivateBus.h"
#include "XvfbSession.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/processes/DesktopApplicationCloser.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcFs.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/signals/DBusApplications.h"
#include "platform/linux/signals/SessionDesktopSignals.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"
#include "state/SetQuitSequence.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using Request = ApplicationCloser::Request;
// Lets the request be a column of the data table, so that a row can state which one it expects.
Q_DECLARE_METATYPE(ApplicationCloser::Request)

// Quitting real applications launched through GIO: a private X server with
// openbox, a private session bus, and fixtures that end on SIGTERM, on
// WM_DELETE_WINDOW or through their GApplication "quit" action, one that
// ignores SIGTERM, and one that only its command line ties to its entry.
class TestQuitApplications : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    XvfbSession m_session;
    PrivateBus m_bus;
    FakeClock m_clock;
    LaunchedProcesses m_launched;
    std::unique_ptr<DesktopSignals> m_signals;
    std::unique_ptr<GioWorkspace> m_workspace;
    std::unique_ptr<ProcRunningApplications> m_running;
    std::unique_ptr<DesktopApplicationCloser> m_closer;
    QList<QProcess*> m_processes;
    QByteArray m_lookalike;

    static QString appId(const char* name) {
        return FixtureApplications::uniqueId(QStringLiteral("org.example.quit"), name);
    }
    QByteArray program(const QString& original, const QString& name) {
        return FixtureApplications::copyProgram(m_root, original, name);
    }
    void writeEntry(const QString& id, const QByteArray& lines) {
        QVERIFY(FixtureApplications::writeEntry(m_root, id, lines));
    }

    // Gives the pid of the application's one live process, or 0 if the launch failed or there is
    // not exactly one, so callers must check for a pid above 0 before using it.
    qint64 launch(const QString& id) {
        const QUrl entry = QUrl::fromLocalFile(FixtureApplications::entryPath(m_root, id));
        const std::optional<QString> failure = QCoro::waitFor(m_workspace->launch(entry, {}, {}));
        if (failure)
            qWarning() << "launch failed:" << *failure;
        const QList<qint64> pids = m_launched.live(id);
        return pids.size() == 1 ? pids.first() : 0;
    }

    bool isRunning(const QString& id) { return QCoro::waitFor(m_closer->isRunning(id)); }

    bool hasClosableWindow(const QString& id, const QString& wmClass) {
        // A new connection for each poll, separate from the one the closer works with.
        auto x = XcbConnection::open(m_session.environment());
        if (!x)
            return false;
        const QList<X11Window> windows = X11Windows(*x).of(X11WindowOwner{id, wmClass, {}});
        // A window may be mapped before its properties are set or the other way round, so both are
        // needed. If the application were asked before WM_PROTOCOLS is there, the closer could
        // take it for a window that cannot be closed and send SIGTERM.
        return !windows.isEmpty() && windows.first().mapped &&
               x->property(windows.first().id, x->atom("WM_PROTOCOLS"), XCB_ATOM_ATOM);
    }
    bool ownsName(const QString& id) {
        // A bus connection of its own, so the answer does not depend on the one that m_signals
        // uses.
        DBusApplications applications(m_bus.connect(QStringLiteral("probe")));
        return QCoro::waitFor(applications.hasOwner(id));
    }

    // The application is up far enough to be asked as the row means.
    bool isReady(const QString& id) {
        // Being alive is not enough for these three: the kind of request depends on what the
        // application shows at that moment. The window has to offer its protocols, the quitter has
        // to own its bus name, and the unclosable one needs its window, or the row would only
        // repeat the SIGTERM row.
        if (id == appId("Window"))
            return hasClosableWindow(id, QStringLiteral("quitwindow"));
        if (id == appId("Quitter"))
            return ownsName(id);
        if (id == appId("Unclosable"))
            return hasWindowOf(id);
        return isRunning(id);
    }
    bool hasWindowOf(const QString& id) {
        auto x = XcbConnection::open(m_session.environment());
        return x &&
               !X11Windows(*x).of(X11WindowOwner{id, QStringLiteral("unclosable"), {}}).isEmpty();
    }

    // A coroutine that goes on after its first wait, so ids is taken by value and the sequence
    // lives in its frame. The two references must stay valid until finished is true; the caller
    // keeps them in its own function.
    QCoro::Task<> quit(QStringList ids, QStringList& stillRunning, bool& finished) {
        SetQuitSequence sequence(*m_closer, m_clock, {});
        stillRunning = co_await sequence.run(ids);
        finished = true;
    }

private Q_SLOTS:
    void initTestCase() {
        // The bus is started only if the X server came up, so the one string holds the first
        // failure.
        QString failure = m_session.start();
        if (failure.isEmpty())
            failure = m_bus.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        // GIO reads its folders once; launched applications inherit the rest.
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        // The system folder lies in the temporary folder too, so no entry installed on the machine
        // can be found.
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        const QProcessEnvironment x11 = m_session.environment();
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, x11.value(QString::fromLatin1(name)).toUtf8());
        qunsetenv("WAYLAND_DISPLAY");
        // The quitter takes its application ID on the session bus it finds here. Without this it
        // would appear on the developer's own bus, where the closer is not looking.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());

        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("data/applications"))));
        // Programs of this test's own: other tests run the same helpers at the
        // same time, and an application's processes are also found by the
        // program they run.
        const QByteArray window =
            program(QStringLiteral(TESTWINDOW_PATH), QStringLiteral("window"));
        // A second copy of the same helper under another name: with one shared program, the
        // processes of "Window" and "Unclosable" could be taken for each other.
        const QByteArray plainWindow =
            program(QStringLiteral(TESTWINDOW_PATH), QStringLiteral("plainwindow"));
        const QByteArray sleeper = program(QStringLiteral(SLEEPER_PATH), QStringLiteral("sleeper"));
        const QByteArray stubborn =
            program(QStringLiteral(STUBBORN_PATH), QStringLiteral("stubborn"));
        const QByteArray quitter = program(QStringLiteral(QUITAPP_PATH), QStringLiteral("quitter"));
        m_lookalike = program(QStringLiteral("/bin/sleep"), QStringLiteral("lookalike"));
        writeEntry(appId("Sleeper"), "Exec=" + sleeper + "\n");
        writeEntry(appId("Window"), "StartupWMClass=quitwindow\nExec=" + window +
                                        " --closable --class quitwindow,QuitWindow\n");
        // A window that takes no WM_DELETE_WINDOW is not closed: the window
        // manager would cut its connection.
        writeEntry(appId("Unclosable"), "StartupWMClass=unclosable\nExec=" + plainWindow +
                                            " --class unclosable,Unclosable\n");
        // The entry passes its own ID as the argument, so the name on the bus is the same as the
        // entry's ID.
        writeEntry(appId("Quitter"), "Exec=" + quitter + " " + appId("Quitter").toUtf8() + "\n");
        writeEntry(appId("Stubborn"), "Exec=" + stubborn + "\n");
        // The argument matters: the process started by hand below uses the same program and the
        // same 600, so its command line fits this entry.
        writeEntry(appId("Lookalike"), "Exec=" + m_lookalike + " 600\n");

        m_signals = std::make_unique<SessionDesktopSignals>(
            m_clock, x11, m_bus.connect(QStringLiteral("signals")));
        m_workspace = std::make_unique<GioWorkspace>(m_launched, m_signals.get());
        m_running = std::make_unique<ProcRunningApplications>(m_launched, m_signals.get());
        m_closer = std::make_unique<DesktopApplicationCloser>(*m_running, m_signals.get());
    }

    // Ends the processes first and then takes the objects down in the reverse order of their
    // making, as the closer was built on m_running and m_signals. The clock runs on last, so that
    // nothing is left waiting on it.
    void cleanupTestCase() {
        // The fixtures that would not end are the test's own to end.
        for (const qint64 pid : m_launched.all())
            ::kill(pid_t(pid), SIGKILL);
        for (QProcess* process : std::as_const(m_processes)) {
            process->kill();
            process->waitForFinished(5000);
        }
        qDeleteAll(m_processes);
        m_closer.reset();
        m_running.reset();
        m_workspace.reset();
        m_signals.reset();
        m_clock.runUntilIdle();
    }

    // The rows cover each kind of request. The sleeper has neither a window nor a name on the bus,
    // which leaves SIGTERM.
    void aWellBehavedApplicationCloses_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<Request>("request");
        QTest::newRow("its quit action") << appId("Quitter") << Request::quitAction;
        QTest::newRow("its window") << appId("Window") << Request::closeWindows;
        QTest::newRow("a window without WM_DELETE_WINDOW")
            << appId("Unclosable") << Request::terminate;
        QTest::newRow("SIGTERM") << appId("Sleeper") << Request::terminate;
    }
    // Launches, waits until the application is ready, sends one request and then waits for the
    // end. The request is not repeated, so the one chosen must be enough by itself.
    void aWellBehavedApplicationCloses() {
        QFETCH(QString, id);
        QFETCH(Request, request);
        const qint64 pid = launch(id);
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(isReady(id), 20000);

        QCOMPARE(QCoro::waitFor(m_closer->requestClose(id)), request);
        // Checked both ways: the launched process must be gone, and the closer must no longer find
        // any process for the entry.
        QTRY_VERIFY_WITH_TIMEOUT(!ProcFs::isLive(pid), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!isRunning(id), 20000);
    }

    // Runs the whole sequence on two applications that do not end, for different reasons: one
    // ignores SIGTERM, the other is tied to its entry only by its command line. Both must be
    // reported once the limit has passed, and neither may be killed.
    void whatWillNotCloseIsReportedAndLeftRunning() {
        const QString stubbornId = appId("Stubborn");
        const QString lookalikeId = appId("Lookalike");
        const qint64 stubborn = launch(stubbornId);
        QVERIFY(stubborn > 0);
        // Started by hand: only its command line says which entry it is.
        auto* lookalike = new QProcess(this);
        m_processes.append(lookalike);
        lookalike->start(QFile::decodeName(m_lookalike), {QStringLiteral("600")});
        QVERIFY(lookalike->waitForStarted(20000));
        QTRY_VERIFY_WITH_TIMEOUT(isRunning(lookalikeId), 20000);
        // Its SIGTERM is ignored only once the script has set the trap.
        QTRY_VERIFY_WITH_TIMEOUT(ProcFs::commandLine(stubborn).value(0) == QLatin1String("sleep"),
                                 20000);

        QStringList stillRunning;
        bool finished = false;
        auto task = quit({stubbornId, lookalikeId}, stillRunning, finished);
        // Virtual time moves on whenever the sequence waits.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The clock is moved only while something sleeps on it, one check interval at a
                // time, and qWaitFor handles events between the calls so that the sequence can go
                // on. The 120000 ms are real time, a bound in case it never finishes.
                if (m_clock.pendingSleeps() > 0)
                    m_clock.advance(SetQuitSequence::checkInterval);
                return finished;
            },
            120000));

        // The order is not that of the request: the stubborn one was given first and comes back
        // last.
        QCOMPARE(stillRunning, (QStringList{lookalikeId, stubbornId}));
        // Giving up earlier than the limit would also leave both running, so the virtual time
        // spent is checked too.
        QVERIFY(m_clock.elapsed() >= SetQuitSequence::closeLimit);
        QVERIFY(ProcFs::isLive(stubborn));
        // A plain sleep ends on SIGTERM, so its being alive shows that it was not sent one.
        QVERIFY(ProcFs::isLive(lookalike->processId()));
        QCOMPARE(lookalike->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestQuitApplications)
#include "tst_quitapplications.moc"
