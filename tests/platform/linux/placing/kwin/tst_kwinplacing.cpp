/*
 * Launches applications, hands their placements to the placer and compares the result with what
 * KWinSession reports. initTestCase builds on its own order: bus, KWin, environment variables,
 * entries, placer. The tests depend on their order too, since the capture test reads the windows
 * that the placing test left open; Qt Test runs them as declared.
 */
#include "KWinSession.h"
#include "PlacedApplications.h"
#include "PrivateBus.h"
#include "platform/linux/placing/kwin/KWinWindowPlacer.h"
#include "workspace/SetCapture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// Placing real windows in a headless KWin through its scripting interface:
// applications launched through GIO, and an unrelated process of the same
// program and app ID, whose window stays where it is. What KWin then shows
// is read by a script of the test's own.
class TestKWinPlacing : public QObject {
    Q_OBJECT

private:
    PlacedApplications m_apps{QStringLiteral("org.example.kwin")};
    PrivateBus m_bus;
    KWinSession m_kwin;
    std::unique_ptr<KWinWindowPlacer> m_placer;

    QString appId(const char* name) const { return m_apps.appId(name); }
    // Asks KWin anew on each call, so it can be polled until a window appears. Until then, or when
    // KWin gives no answer, the result is an empty object.
    QJsonObject windowOf(qint64 pid) {
        for (const QJsonValue window : m_kwin.state().value("windows").toArray()) {
            if (window.toObject().value("pid").toInteger() == pid)
                return window.toObject();
        }
        return {};
    }
    static AppPlacement placement(int workspace, AppPlacement::Place place, QRect rect = {}) {
        AppPlacement placed;
        placed.workspace = workspace;
        placed.place = place;
        placed.rect = rect;
        return placed;
    }

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(m_bus.start(), QString());
        // A bus that does not start is a failure, but a KWin that cannot run here only skips, and
        // a skip in initTestCase skips all the tests.
        if (const QString problem = m_kwin.start(m_bus); !problem.isEmpty())
            QSKIP(qPrintable("No KWin to test in: " + problem));
        const QProcessEnvironment wayland = m_kwin.environment();
        // Set in this process because the stranger is started without an environment of its own
        // and inherits this one. With DISPLAY gone, no client can fall back to an X server outside
        // the test.
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, wayland.value(QString::fromLatin1(name)).toUtf8());
        qunsetenv("DISPLAY");
        // The scripts are written to the runtime folder, this user's alone.
        qputenv("XDG_RUNTIME_DIR", m_kwin.runtimeFolder().toUtf8());
        // Mail's entry runs the program with the arguments org.example.placed Mail. The first
        // argument is the same for both entries and the stranger, so the app ID cannot tell whose
        // window it is.
        QVERIFY(m_apps.setUp(
            QStringLiteral(WAYLANDWINDOW_PATH), {"Mail", "Notes"},
            [](const char* name) { return "org.example.placed " + QByteArray(name); }));
        m_placer = std::make_unique<KWinWindowPlacer>(m_bus.connect(QStringLiteral("placer")),
                                                      *m_apps.running, m_apps.clock);
    }
    // The placer goes while the bus, KWin and the running applications it was built on still
    // exist.
    void cleanupTestCase() { m_placer.reset(); }

    void launchedApplicationsGoToTheirDesktopsAndPlaces() {
        QProcess& stranger = m_apps.stranger;
        stranger.start(QString::fromLocal8Bit(m_apps.program),
                       {QStringLiteral("org.example.placed"), QStringLiteral("Stranger")});
        QVERIFY(stranger.waitForStarted());
        // The stranger's window has to be open before anything is placed: the placer then meets it
        // among the others, and there is a state to compare with afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(!windowOf(stranger.processId()).isEmpty(), 10000);
        const QJsonObject strangerBefore = windowOf(stranger.processId());

        const QString mail = appId("Mail");
        const QString notes = appId("Notes");
        QVERIFY(m_apps.launch(mail));
        // Called right after the launch, when the window may not exist yet. The placements are
        // finished only after settled() below, so no window is checked before it.
        m_placer->place(mail, placement(2, AppPlacement::Place::rect, QRect(100, 50, 400, 300)));
        QVERIFY(m_apps.launch(notes));
        m_placer->place(notes, placement(3, AppPlacement::Place::maximised));
        QCoro::waitFor(m_placer->settled());

        const QJsonObject mailWindow = windowOf(m_apps.onlyProcess(mail));
        QCOMPARE(mailWindow.value("desktop").toInt(), 2);
        QCOMPARE(mailWindow.value("frame").toArray(), (QJsonArray{100, 50, 400, 300}));
        const QJsonObject notesWindow = windowOf(m_apps.onlyProcess(notes));
        QCOMPARE(notesWindow.value("desktop").toInt(), 3);
        // The whole screen that KWinSession starts KWin with, 1280 by 800; no panel takes a part
        // of it.
        QCOMPARE(notesWindow.value("frame").toArray(), (QJsonArray{0, 0, 1280, 800}));
        // Compares the whole object: pid, caption, desktop and frame.
        QCOMPARE(windowOf(stranger.processId()), strangerBefore);
        // Every script of the placing was unloaded, its file removed.
        QTRY_COMPARE(QDir(m_kwin.runtimeFolder())
                         .entryList({QStringLiteral("vantorelle-kwin-*")}, QDir::Files),
                     QStringList());
    }

    // The windows placed above, read back through the same scripting: each
    // with its desktop and place; the stranger's no installed entry claims.
    void openWindowsAreCapturedWithTheirPlaces() {
        QList<AppInfo> installed;
        for (const char* name : {"Mail", "Notes"}) {
            AppInfo app;
            app.name = QString::fromLatin1(name);
            app.bundleIdentifier = appId(name);
            installed.append(app);
        }
        const SetCapture captured =
            SetCapture::of(QCoro::waitFor(m_placer->openWindows(true)), installed);
        QCOMPARE(captured.applications, (QStringList{appId("Mail"), appId("Notes")}));
        QCOMPARE(captured.skippedTitles, QStringList{QStringLiteral("Stranger")});
        const QList<AppPlacement>& placements = captured.arrangement.placements;
        QCOMPARE(placements.size(), 2);
        // Placements stand in the order of the applications: index 0 is Mail on desktop 2, index 1
        // is Notes on desktop 3.
        QCOMPARE(placements[0].workspace, 2);
        QCOMPARE(placements[0].place, AppPlacement::Place::rect);
        QCOMPARE(placements[0].rect, QRect(100, 50, 400, 300));
        QCOMPARE(placements[1].workspace, 3);
        QCOMPARE(placements[1].place, AppPlacement::Place::maximised);
        // One name for each of the four desktops in the kwinrc of KWinSession.
        QCOMPARE(QCoro::waitFor(m_placer->workspaceNames()).size(), 4);
    }

    void aDesktopIsShown() {
        m_placer->showWorkspace(3);
        QTRY_COMPARE_WITH_TIMEOUT(m_kwin.state().value("current").toInt(), 3, 10000);
        m_placer->showWorkspace(9); // not there: nothing happens
        // Also shows that the placer still works after the request for a missing desktop.
        m_placer->showWorkspace(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_kwin.state().value("current").toInt(), 1, 10000);
    }
};

QTEST_GUILESS_MAIN(TestKWinPlacing)
#include "tst_kwinplacing.moc"
