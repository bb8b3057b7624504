#include "FixtureApplications.h"
#include "XvfbSession.h"
#include "platform/SystemClock.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/placing/sway/SwayTree.h"
#include "platform/linux/placing/sway/SwayWindowPlacer.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// Placing real windows under i3 through its IPC: its tree names each
// window's X11 id, and the window's process is read from X11. Applications
// launched through GIO, and an unrelated process of the same program and
// class, whose window stays where it is. The test skips without i3.
class TestI3Placing : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<XvfbSession> m_session;
    QProcessEnvironment m_environment;
    SystemClock m_clock;
    LaunchedProcesses m_launched;
    std::unique_ptr<GioWorkspace> m_workspace;
    std::unique_ptr<ProcRunningApplications> m_running;
    std::unique_ptr<SwayWindowPlacer> m_placer;
    std::unique_ptr<XcbConnection> m_x;
    QProcess m_stranger;
    QByteArray m_program;

    static QString appId(const char* name) {
        return FixtureApplications::uniqueId(QStringLiteral("org.example.i3"), name);
    }
    // The window of the process, as i3's tree shows it.
    std::optional<SwayTree::Window> windowOf(qint64 pid) {
        quint32 id = 0;
        X11Windows windows(*m_x);
        for (const X11Window& window : windows.topLevels()) {
            if (pid > 0 && window.pid == pid)
                id = window.id;
        }
        if (id == 0)
            return std::nullopt;
        QProcess tree;
        tree.setProcessEnvironment(m_environment);
        tree.start(QStringLiteral("i3-msg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
        if (!tree.waitForFinished(10000))
            return std::nullopt;
        for (const SwayTree::Window& window :
             SwayTree::of(QJsonDocument::fromJson(tree.readAllStandardOutput()).object()).windows) {
            if (window.x11Window == id)
                return window;
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("i3")).isEmpty())
            QSKIP("i3 is not installed (Debian: i3-wm)");
        const QString socket = m_root.filePath(QStringLiteral("i3.sock"));
        QFile config(m_root.filePath(QStringLiteral("i3.config")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("ipc-socket " + QFile::encodeName(socket) + "\nfocus_follows_mouse no\n");
        config.close();
        m_session = std::make_unique<XvfbSession>(
            QStringLiteral("i3"), QStringList{QStringLiteral("-c"), config.fileName()});
        QCOMPARE(m_session->start(), QString());
        m_environment = m_session->environment();
        m_environment.insert(QStringLiteral("I3SOCK"), socket);
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, m_environment.value(QString::fromLatin1(name)).toUtf8());
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("data/applications"))));
        m_program = FixtureApplications::copyProgram(m_root, QStringLiteral(TESTWINDOW_PATH),
                                                     QStringLiteral("placed"));
        for (const char* name : {"Mail", "Notes"}) {
            QVERIFY(FixtureApplications::writeEntry(
                m_root, appId(name), "Exec=" + m_program + " --delay 300 --class placed,Placed\n"));
        }
        m_workspace = std::make_unique<GioWorkspace>(m_launched, nullptr);
        m_running = std::make_unique<ProcRunningApplications>(m_launched, nullptr);
        m_placer = SwayWindowPlacer::openOnI3(*m_running, m_clock, m_environment);
        QVERIFY(m_placer);
        m_x = XcbConnection::open(m_environment);
        QVERIFY(m_x);
    }
    void cleanupTestCase() {
        m_placer.reset();
        for (const qint64 pid : m_launched.all())
            ::kill(pid_t(pid), SIGKILL);
        m_stranger.kill();
        m_stranger.waitForFinished(5000);
    }

    void launchedApplicationsGoToTheirWorkspaces() {
        m_stranger.setProcessEnvironment(m_environment);
        m_stranger.start(QString::fromLocal8Bit(m_program),
                         {QStringLiteral("--class"), QStringLiteral("placed,Placed")});
        QVERIFY(m_stranger.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(windowOf(m_stranger.processId()), 10000);
        const SwayTree::Window strangerBefore = *windowOf(m_stranger.processId());

        const QString mail = appId("Mail");
        const QString notes = appId("Notes");
        const auto entry = [this](const QString& id) {
            return QUrl::fromLocalFile(FixtureApplications::entryPath(m_root, id));
        };
        AppPlacement onTwo;
        onTwo.workspace = 2;
        QCOMPARE(QCoro::waitFor(m_workspace->launch(entry(mail), {}, {})), std::nullopt);
        m_placer->place(mail, onTwo);
        AppPlacement floating;
        floating.workspace = 3;
        floating.place = AppPlacement::Place::rect;
        floating.rect = QRect(100, 50, 400, 300);
        QCOMPARE(QCoro::waitFor(m_workspace->launch(entry(notes), {}, {})), std::nullopt);
        m_placer->place(notes, floating);
        QCoro::waitFor(m_placer->settled());

        const std::optional<SwayTree::Window> mailWindow = windowOf(m_launched.live(mail).value(0));
        QVERIFY(mailWindow);
        QCOMPARE(mailWindow->workspace, QStringLiteral("2"));
        QVERIFY(!mailWindow->floating);
        const std::optional<SwayTree::Window> notesWindow =
            windowOf(m_launched.live(notes).value(0));
        QVERIFY(notesWindow);
        QCOMPARE(notesWindow->workspace, QStringLiteral("3"));
        QVERIFY(notesWindow->floating);
        QCOMPARE(notesWindow->rect, QRect(100, 50, 400, 300)); // Xvfb's 640x480, no bar
        const SwayTree::Window stranger = *windowOf(m_stranger.processId());
        QCOMPARE(stranger.workspace, strangerBefore.workspace);
        QCOMPARE(stranger.rect, strangerBefore.rect);
        QVERIFY(!stranger.floating);
    }
};

QTEST_GUILESS_MAIN(TestI3Placing)
#include "tst_i3placing.moc"
