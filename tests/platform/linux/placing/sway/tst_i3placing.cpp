/*
 * Starts i3 on an X server of its own, launches applications and checks where their windows end
 * up. windowOf joins two sources: X11 tells which window belongs to a process, and i3's tree tells
 * that window's workspace, place and whether it floats. initTestCase sets the display variables
 * before any application is started. The stranger's window is compared before and after, to show
 * that the placer left it alone.
 */
#include "PlacedApplications.h"
#include "XvfbSession.h"
#include "platform/linux/placing/sway/SwayTree.h"
#include "platform/linux/placing/sway/SwayWindowPlacer.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

// Placing real windows under i3 through its IPC: its tree names each
// window's X11 id, and the window's process is read from X11. Applications
// launched through GIO, and an unrelated process of the same program and
// class, whose window stays where it is. The test skips without i3.
class TestI3Placing : public QObject {
    Q_OBJECT

private:
    PlacedApplications m_apps{QStringLiteral("org.example.i3")};
    // Declared before the placer and the X connection, so both are destroyed first, while the
    // session still exists.
    std::unique_ptr<XvfbSession> m_session;
    QProcessEnvironment m_environment;
    std::unique_ptr<SwayWindowPlacer> m_placer;
    std::unique_ptr<XcbConnection> m_x;

    // The window of the process, as i3's tree shows it.
    std::optional<SwayTree::Window> windowOf(qint64 pid) {
        // 0 stands for not found, as no X11 window has that id. If a process has several top-level
        // windows, the last one listed counts.
        quint32 id = 0;
        X11Windows windows(*m_x);
        for (const X11Window& window : windows.topLevels()) {
            // onlyProcess gives 0 when an application does not have exactly one live process; that
            // must not match a window whose pid is 0.
            if (pid > 0 && window.pid == pid)
                id = window.id;
        }
        if (id == 0)
            return std::nullopt;
        // Asked through i3-msg, apart from the placer's own connection, so the check does not rest
        // on the code under test to reach i3. I3SOCK in the environment leads it to the right i3.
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
        // A socket path chosen here can be given both to i3 in its configuration and to clients in
        // I3SOCK.
        const QString socket = m_apps.path(QStringLiteral("i3.sock"));
        QFile config(m_apps.path(QStringLiteral("i3.config")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("ipc-socket " + QFile::encodeName(socket) + "\nfocus_follows_mouse no\n");
        // Closing writes the buffered text to the file before i3 is started with it.
        config.close();
        m_session = std::make_unique<XvfbSession>(
            QStringLiteral("i3"), QStringList{QStringLiteral("-c"), config.fileName()});
        QCOMPARE(m_session->start(), QString());
        m_environment = m_session->environment();
        m_environment.insert(QStringLiteral("I3SOCK"), socket);
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, m_environment.value(QString::fromLatin1(name)).toUtf8());
        qunsetenv("WAYLAND_DISPLAY");
        // Both entries get the same arguments, and the stranger gets the same class, so the class
        // cannot tell whose window it is.
        QVERIFY(m_apps.setUp(QStringLiteral(TESTWINDOW_PATH), {"Mail", "Notes"}, [](const char*) {
            return QByteArray("--delay 300 --class placed,Placed");
        }));
        m_placer = SwayWindowPlacer::openOnI3(*m_apps.running, m_apps.clock, m_environment);
        QVERIFY(m_placer);
        // A connection for windowOf alone, separate from the placer.
        m_x = XcbConnection::open(m_environment);
        QVERIFY(m_x);
    }
    void cleanupTestCase() { m_placer.reset(); }

    void launchedApplicationsGoToTheirWorkspaces() {
        QProcess& stranger = m_apps.stranger;
        stranger.setProcessEnvironment(m_environment);
        stranger.start(QString::fromLocal8Bit(m_apps.program),
                       {QStringLiteral("--class"), QStringLiteral("placed,Placed")});
        QVERIFY(stranger.waitForStarted());
        // The window appears some time after the process starts. The next line reads the optional
        // without a check, so it relies on this wait.
        QTRY_VERIFY_WITH_TIMEOUT(windowOf(stranger.processId()), 10000);
        const SwayTree::Window strangerBefore = *windowOf(stranger.processId());

        const QString mail = m_apps.appId("Mail");
        const QString notes = m_apps.appId("Notes");
        // Only a workspace and no place: the window is expected to move there and stay tiled.
        AppPlacement onTwo;
        onTwo.workspace = 2;
        QVERIFY(m_apps.launch(mail));
        m_placer->place(mail, onTwo);
        AppPlacement floating;
        floating.workspace = 3;
        floating.place = AppPlacement::Place::rect;
        floating.rect = QRect(100, 50, 400, 300);
        QVERIFY(m_apps.launch(notes));
        m_placer->place(notes, floating);
        // Both placements were asked for right after their launches, and the tree is right to
        // compare only once they are done.
        QCoro::waitFor(m_placer->settled());

        const std::optional<SwayTree::Window> mailWindow = windowOf(m_apps.onlyProcess(mail));
        QVERIFY(mailWindow);
        // i3 names its workspaces with text, so workspace 2 is compared as "2".
        QCOMPARE(mailWindow->workspace, QStringLiteral("2"));
        QVERIFY(!mailWindow->floating);
        const std::optional<SwayTree::Window> notesWindow = windowOf(m_apps.onlyProcess(notes));
        QVERIFY(notesWindow);
        QCOMPARE(notesWindow->workspace, QStringLiteral("3"));
        QVERIFY(notesWindow->floating);
        QCOMPARE(notesWindow->rect, QRect(100, 50, 400, 300)); // Xvfb's 640x480, no bar
        // New windows are tiled beside those already on a workspace and shrink them. The stranger
        // has its old rectangle again only when both launched windows have left its workspace.
        const SwayTree::Window after = *windowOf(stranger.processId());
        QCOMPARE(after.workspace, strangerBefore.workspace);
        QCOMPARE(after.rect, strangerBefore.rect);
        QVERIFY(!after.floating);
    }
};

QTEST_GUILESS_MAIN(TestI3Placing)
#include "tst_i3placing.moc"
