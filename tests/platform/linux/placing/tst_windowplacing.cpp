/*
 * Runs real windows on a private X server and checks where the placer puts them, what a capture
 * reads back, and that windows of no known application are left alone. Launches through
 * m_workspace are recorded in m_launched, which the placer's view of running applications is built
 * on; those through m_otherLauncher go to a separate record that the placer is not given. The test
 * looks at the results through its own X connection, m_x. The test functions share the display and
 * its windows and depend on their order: the capture test expects the three windows that the two
 * tests before it placed, and the stranger's window stays open to the end.
 */
#include "FixtureApplications.h"
#include "XvfbSession.h"
#include "platform/SystemClock.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/placing/X11Desktop.h"
#include "platform/linux/placing/X11WindowPlacer.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/startup/StartupIds.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"
#include "workspace/SetCapture.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// A window maps, and the window manager follows a request, when a loaded
// machine (and a sanitized build) gets round to it: seconds, not the default five.
constexpr int windowWait = 30000;
} // namespace

// Placing real windows under openbox (four desktops; it honours the pagers'
// requests): applications launched through GIO, one started as the desktop
// would (it already runs), and an unrelated process of the same program.
class TestWindowPlacing : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so each object below goes before what it was built
    // from: m_desktop before m_x, m_placer before m_running, and the X connection before the
    // session that runs its server. Keep that order when adding one.
    QTemporaryDir m_root;
    XvfbSession m_session;
    SystemClock m_clock;
    LaunchedProcesses m_launched;
    LaunchedProcesses m_launchedElsewhere; // what another launcher started
    std::unique_ptr<GioWorkspace> m_workspace;
    std::unique_ptr<GioWorkspace> m_otherLauncher;
    std::unique_ptr<ProcRunningApplications> m_running;
    std::unique_ptr<X11WindowPlacer> m_placer;
    std::unique_ptr<XcbConnection> m_x;
    std::unique_ptr<X11Desktop> m_desktop;
    QList<QProcess*> m_processes;
    QByteArray m_program;

    static QString appId(const char* name) {
        return FixtureApplications::uniqueId(QStringLiteral("org.example.place"), name);
    }
    QUrl entry(const QString& id) const {
        return QUrl::fromLocalFile(FixtureApplications::entryPath(m_root, id));
    }
    // The one window of the process, once it is managed.
    quint32 windowOf(qint64 pid) {
        // The windows are listed afresh on each call, because the callers poll this until the
        // window appears. 0 is never the id of an X window, so it can stand for "not yet".
        X11Windows windows(*m_x);
        for (const X11Window& window : windows.topLevels()) {
            if (window.pid == pid)
                return window.id;
        }
        return 0;
    }
    // Gives 0 both when no process of the application is live and when there are several, so a pid
    // is returned only where it is unambiguous.
    qint64 onlyProcess(LaunchedProcesses& launched, const QString& id) {
        const QList<qint64> pids = launched.live(id);
        return pids.size() == 1 ? pids.first() : 0;
    }
    X11WindowState state(quint32 window) {
        // A window whose state cannot be read gives a default state, so that a polling comparison
        // goes on trying and does not end on an empty optional.
        return m_desktop->stateOf(window).value_or(X11WindowState{});
    }
    // Workspaces count from 1 here, while the desktop in X11WindowState counts from 0: a window
    // sent to workspace 2 is expected on desktop 1.
    static AppPlacement placement(int workspace, AppPlacement::Place place, QRect rect = {}) {
        AppPlacement placed;
        placed.workspace = workspace;
        placed.place = place;
        placed.rect = rect;
        return placed;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString failure = m_session.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        // These must be set before the first use of GIO, which reads its data folders once per
        // process. Pointing all three into the temporary folder keeps the applications installed
        // on the machine out of the test.
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8());
        const QProcessEnvironment x11 = m_session.environment();
        // Launched programs inherit this process's environment, so this is what brings their
        // windows to the private server. With WAYLAND_DISPLAY left set, a program could open its
        // window in the developer's own session.
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, x11.value(QString::fromLatin1(name)).toUtf8());
        qunsetenv("WAYLAND_DISPLAY");
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("data/applications"))));
        // One program for every entry: only the firm signs tell their windows apart.
        m_program = FixtureApplications::copyProgram(m_root, QStringLiteral(TESTWINDOW_PATH),
                                                     QStringLiteral("placed"));
        // The entries share the program and the window class, so neither can tell which entry a
        // window belongs to. The delay keeps a window from being there at the moment its launch
        // returns, so the placer has to wait for it.
        for (const char* name : {"Browser", "Editor", "Running"}) {
            QVERIFY(FixtureApplications::writeEntry(m_root, appId(name),
                                                    "StartupWMClass=placed\nExec=" + m_program +
                                                        " --delay 300 --class placed,Placed\n"));
        }
        m_workspace = std::make_unique<GioWorkspace>(m_launched, nullptr);
        m_otherLauncher = std::make_unique<GioWorkspace>(m_launchedElsewhere, nullptr);
        m_running = std::make_unique<ProcRunningApplications>(m_launched, nullptr);
        // The placer gets the session's environment and opens a connection of its own; m_x is a
        // second one, so the checks do not rest on what the placer believes it has done.
        m_placer = X11WindowPlacer::open(*m_running, m_clock, x11);
        QVERIFY(m_placer);
        m_x = XcbConnection::open(x11);
        m_desktop = std::make_unique<X11Desktop>(*m_x);
        // The tests send windows to workspaces 2, 3 and 4, so fewer desktops would make them
        // meaningless.
        QCOMPARE(m_desktop->desktopCount(), 4);
        QCOMPARE(QCoro::waitFor(m_placer->workspaceNames()).size(), 4);
    }
    void cleanupTestCase() {
        // Both records have to be gone through, since the application of the other launcher is not
        // in m_launched. These processes were started through GIO and have no QProcess that would
        // end them.
        for (LaunchedProcesses* launched : {&m_launched, &m_launchedElsewhere}) {
            for (const qint64 pid : launched->all())
                ::kill(pid_t(pid), SIGKILL);
        }
        for (QProcess* process : std::as_const(m_processes)) {
            process->kill();
            process->waitForFinished(5000);
        }
        qDeleteAll(m_processes);
        m_placer.reset();
    }

    void launchedApplicationsGoToTheirWorkspacesAndPlaces() {
        // Another process of the same program and class, not launched for any entry.
        auto* stranger = new QProcess;
        // Listed before it is started, so that cleanup ends and deletes it even if a check below
        // returns early.
        m_processes.append(stranger);
        stranger->start(QString::fromLocal8Bit(m_program),
                        {QStringLiteral("--class"), QStringLiteral("placed,Placed")});
        QVERIFY(stranger->waitForStarted());
        quint32 strangerWindow = 0;
        // The condition also stores the window's id, which is needed after the wait. The message
        // tells a program that ended at once from one that runs but shows no window.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (strangerWindow = windowOf(stranger->processId())) != 0,
            qPrintable(QStringLiteral("no window; the program %1 (exit %2): %3")
                           .arg(stranger->state() == QProcess::Running ? "runs" : "ended")
                           .arg(stranger->exitCode())
                           .arg(QString::fromLocal8Bit(stranger->readAllStandardError()))),
            windowWait);
        // Taken before any placement is asked for, to be compared with the state after both have
        // been carried out.
        const X11WindowState strangerBefore = state(strangerWindow);

        const QString browser = appId("Browser");
        const QString editor = appId("Editor");
        QCOMPARE(QCoro::waitFor(m_workspace->launch(entry(browser), {}, {})), std::nullopt);
        // Asked for right after the launch, when the window need not exist yet, and again for the
        // editor while the browser's placement may still be pending. Each window must end up with
        // its own place.
        m_placer->place(browser, placement(2, AppPlacement::Place::maximised));
        QCOMPARE(QCoro::waitFor(m_workspace->launch(entry(editor), {}, {})), std::nullopt);
        m_placer->place(editor, placement(3, AppPlacement::Place::leftHalf));

        quint32 browserWindow = 0;
        quint32 editorWindow = 0;
        QTRY_VERIFY_WITH_TIMEOUT((browserWindow = windowOf(onlyProcess(m_launched, browser))) != 0,
                                 windowWait);
        QTRY_VERIFY_WITH_TIMEOUT((editorWindow = windowOf(onlyProcess(m_launched, editor))) != 0,
                                 windowWait);
        // The window manager acts on requests in its own time, so each property is polled on its
        // own; the desktop may change before the window is maximised.
        QTRY_COMPARE_WITH_TIMEOUT(state(browserWindow).desktop, 1, windowWait);
        QTRY_VERIFY_WITH_TIMEOUT(state(browserWindow).maximised, windowWait);
        QTRY_COMPARE_WITH_TIMEOUT(state(editorWindow).desktop, 2, windowWait);
        const QRect leftHalf(0, 0, 320, 480); // Xvfb's 640x480, no panels
        QTRY_COMPARE_WITH_TIMEOUT(state(editorWindow).frame, leftHalf, windowWait);
        QVERIFY(!state(editorWindow).maximised);

        // The stranger is looked at only once the placer has no work left, so a late and mistaken
        // move of its window would still be seen.
        QCoro::waitFor(m_placer->settled());
        const X11WindowState strangerAfter = state(strangerWindow);
        QCOMPARE(strangerAfter.desktop, strangerBefore.desktop);
        QCOMPARE(strangerAfter.frame, strangerBefore.frame);
        QVERIFY(!strangerAfter.maximised);
    }

    void aRunningApplicationsWindowIsMoved() {
        // Started by another launcher, as the desktop's menu would start it.
        const QString running = appId("Running");
        QCOMPARE(QCoro::waitFor(m_otherLauncher->launch(entry(running), {}, {})), std::nullopt);
        quint32 window = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            (window = windowOf(onlyProcess(m_launchedElsewhere, running))) != 0, windowWait);
        // The window has to be on the first desktop before it is placed; otherwise reaching
        // desktop 3 would not show that the placer moved it.
        QTRY_COMPARE_WITH_TIMEOUT(state(window).desktop, 0, windowWait);

        const QRect rect(40, 30, 300, 200);
        // 40,30 with 300x200 lies well within the 640x480 screen, so the rect must come back
        // unchanged, without any clamping.
        m_placer->place(running, placement(4, AppPlacement::Place::rect, rect));
        QTRY_COMPARE_WITH_TIMEOUT(state(window).desktop, 3, windowWait);
        QTRY_COMPARE_WITH_TIMEOUT(state(window).frame, rect, windowWait);
    }

    // The windows placed above, captured from all workspaces: three of them,
    // each with its workspace and place; the stranger's is claimed by no entry.
    void openWindowsAreCapturedWithTheirPlaces() {
        // Only a name and an ID are filled in, so the capture has to match windows to applications
        // by that ID.
        QList<AppInfo> installed;
        for (const char* name : {"Browser", "Editor", "Running"}) {
            AppInfo app;
            app.name = QString::fromLatin1(name);
            app.bundleIdentifier = appId(name);
            installed.append(app);
        }
        const QList<OpenWindow> all = QCoro::waitFor(m_placer->openWindows(true));
        const SetCapture captured = SetCapture::of(all, installed);
        QCOMPARE(captured.applications,
                 (QStringList{appId("Browser"), appId("Editor"), appId("Running")}));
        // The title that the test program gives its window when it is started without --title, as
        // the stranger was.
        QCOMPARE(captured.skippedTitles, QStringList{QStringLiteral("signals test window")});
        const QList<AppPlacement>& placements = captured.arrangement.placements;
        // The placements run parallel to the applications: index 0 is the browser, 1 the editor
        // and 2 the running one. A left half comes back as a half, not as the rect it covers.
        QCOMPARE(placements.size(), 3);
        QCOMPARE(placements[0].workspace, 2);
        QCOMPARE(placements[0].place, AppPlacement::Place::maximised);
        QCOMPARE(placements[1].workspace, 3);
        QCOMPARE(placements[1].place, AppPlacement::Place::leftHalf);
        QCOMPARE(placements[2].workspace, 4);
        QCOMPARE(placements[2].place, AppPlacement::Place::rect);
        QCOMPARE(placements[2].rect, QRect(40, 30, 300, 200));
        // On the current workspace (the first) only the stranger's window is open.
        QVERIFY(SetCapture::of(QCoro::waitFor(m_placer->openWindows(false)), installed)
                    .applications.isEmpty());
    }

    // A window whose only sign is the startup ID it was launched with (a
    // toolkit puts DESKTOP_STARTUP_ID on its window): this program's ID made
    // on this host names the application; another host's names nothing.
    void aWindowIsClaimedByItsStartupId() {
        const QString started = appId("Started");
        // Starts the shared program directly, not through GIO, and puts it in m_processes for
        // cleanup.
        const auto startWindow = [this](const QString& startupId, const QString& title) {
            auto* process = new QProcess;
            m_processes.append(process);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // An inherited value could name an entry for the process, and then the startup ID
            // would not be its only sign.
            environment.remove(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"));
            environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
            process->setProcessEnvironment(environment);
            process->start(QString::fromLocal8Bit(m_program),
                           {QStringLiteral("--class"), QStringLiteral("placed,Placed"),
                            QStringLiteral("--title"), title});
            return process;
        };
        QProcess* ours = startWindow(StartupIds::make(started, 0), QStringLiteral("ours"));
        // This ID carries the same application ID as the first one. A reader that looked for
        // nothing else in it would claim both windows.
        QProcess* elsewhere =
            startWindow(QStringLiteral("vantorelle-1-elsewhere.example-%1-0_TIME0").arg(started),
                        QStringLiteral("another host's"));
        QVERIFY(ours->waitForStarted() && elsewhere->waitForStarted());
        // The capture below is taken once and not polled, so both windows must be there first.
        QTRY_VERIFY_WITH_TIMEOUT(
            windowOf(ours->processId()) != 0 && windowOf(elsewhere->processId()) != 0, windowWait);

        AppInfo app;
        app.name = QStringLiteral("Started");
        app.bundleIdentifier = started;
        // Both windows open on the current workspace, the first, where the stranger's window is
        // too. That is why two titles are skipped below and not one.
        const SetCapture captured =
            SetCapture::of(QCoro::waitFor(m_placer->openWindows(false)), {app});
        QCOMPARE(captured.applications, QStringList{started});
        QStringList skipped = captured.skippedTitles;
        // Sorted because the order in which windows are listed is not what is tested.
        skipped.sort();
        QCOMPARE(skipped, (QStringList{QStringLiteral("another host's"),
                                       QStringLiteral("signals test window")}));
    }

    // Goes to workspace 3 first and waits for it, since the test starts on the first one and the
    // last comparison would otherwise pass without any change. There are four workspaces, so 9
    // must be ignored and must not keep the next request from working.
    void theFirstWorkspaceIsShown() {
        m_placer->showWorkspace(3);
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop->currentDesktop(), 2, windowWait);
        m_placer->showWorkspace(9); // not there: nothing happens
        m_placer->showWorkspace(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop->currentDesktop(), 0, windowWait);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacing)
#include "tst_windowplacing.moc"
