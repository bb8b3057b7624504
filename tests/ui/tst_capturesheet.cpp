/*
 * Opens four real windows on a private X server and drives the capture sheet of an offscreen main
 * window over them. initTestCase() exports the session's environment, launches three applications
 * through their entries, puts them in their places and starts a fourth window directly. The first
 * test reads these windows through the shared placer and follows the selection into the stored
 * set. The second uses no placer and runs over a fake desktop instead.
 */
#include "FakeDesktop.h"
#include "FixtureApplications.h"
#include "WindowFixture.h"
#include "XvfbSession.h"
#include "platform/SystemClock.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/placing/X11WindowPlacer.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "state/AppCatalogModel.h"
#include "ui/app/WindowActions.h"
#include "ui/controls/NameInputField.h"
#include "ui/picker/AppGrid.h"
#include "ui/picker/AppGridView.h"
#include "ui/picker/CaptureNote.h"
#include "workspace/WorkspaceHelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <csignal>

namespace {

// Sets just the fields these tests care about. The rest keep their defaults, so comparing with ==
// also expects defaults there.
AppPlacement placed(const QString& bundleId, int workspace, AppPlacement::Place place) {
    AppPlacement placement;
    placement.bundleId = bundleId;
    placement.workspace = workspace;
    placement.place = place;
    return placement;
}
} // namespace

// File > New Set from Open Windows over real windows under openbox (four
// workspaces): three applications' windows on two workspaces, launched as
// the desktop's menu would launch them, and a window of the same program
// that no entry launched. Without a window list (a Wayland desktop that
// shows none), the running applications are ticked, without places.
class TestCaptureSheet : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // Members are destroyed from the last to the first, so the session outlives the placer and the
    // running list that are declared below it.
    XvfbSession m_session;
    SystemClock m_clock;
    LaunchedProcesses m_ours;      // what the window launched: nothing here
    LaunchedProcesses m_elsewhere; // what the desktop's menu launched
    std::unique_ptr<GioWorkspace> m_menu;
    std::unique_ptr<ProcRunningApplications> m_running;
    std::unique_ptr<X11WindowPlacer> m_placer;
    QProcess m_stranger;

    static QString appId(const char* name) {
        return FixtureApplications::uniqueId(QStringLiteral("org.example.capture"), name);
    }
    // Mail is installed but never launched on the real desktop, so the first test also shows that
    // an application without a window stays unticked.
    static QList<AppInfo> installed() {
        QList<AppInfo> apps;
        for (const char* name : {"Browser", "Editor", "Notes", "Mail"})
            apps.append(WindowFixture::app(QString::fromLatin1(name), appId(name)));
        return apps;
    }

private Q_SLOTS:
    void initTestCase() {
        WindowFixture::setUpApplication();
        // A failure here ends initTestCase(), and QTest then runs none of the tests.
        const QString failure = m_session.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        // With both variables pointing into the temporary folder, only the entries written below
        // can be found, not those installed on the machine.
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        // The windows' programs go to the private server; this window stays offscreen.
        const QProcessEnvironment x11 = m_session.environment();
        // The QApplication exists by now and has chosen its platform, so a new DISPLAY reaches the
        // programs started later but does not move this window.
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
            qputenv(name, x11.value(QString::fromLatin1(name)).toUtf8());
        // A program that sees a Wayland display might open its window there and not on the private
        // server.
        qunsetenv("WAYLAND_DISPLAY");
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("data/applications"))));
        // One program for every entry: only the firm signs tell their windows apart.
        const QByteArray program = FixtureApplications::copyProgram(
            m_root, QStringLiteral(TESTWINDOW_PATH), QStringLiteral("captured"));
        for (const char* name : {"Browser", "Editor", "Notes", "Mail"}) {
            // The four entries share the window class and the program and differ in the title, so
            // a match by class alone could not tell Browser from Editor.
            QVERIFY(FixtureApplications::writeEntry(m_root, appId(name),
                                                    "StartupWMClass=captured\nExec=" + program +
                                                        " --class captured,Captured --title " +
                                                        QByteArray(name) + "\n"));
        }
        // The menu's launches go into m_elsewhere while the running list below is given m_ours,
        // which stays empty. The applications must therefore be recognised without a record of
        // this program having launched them.
        m_menu = std::make_unique<GioWorkspace>(m_elsewhere, nullptr);
        m_running = std::make_unique<ProcRunningApplications>(m_ours, nullptr);
        m_placer = X11WindowPlacer::open(*m_running, m_clock, x11);
        QVERIFY(m_placer);

        // Two windows on the first workspace and one on the second, so that the sheet's two scopes
        // give different results.
        const QList<AppPlacement> placements{
            placed(appId("Browser"), 1, AppPlacement::Place::maximised),
            placed(appId("Editor"), 1, AppPlacement::Place::rightHalf),
            placed(appId("Notes"), 2, AppPlacement::Place::leftHalf)};
        for (const AppPlacement& placement : placements) {
            const QUrl entry =
                QUrl::fromLocalFile(FixtureApplications::entryPath(m_root, placement.bundleId));
            // waitFor() turns the event loop until the launch is done, and an empty optional means
            // that it reported no error.
            QCOMPARE(QCoro::waitFor(m_menu->launch(entry, {}, {})), std::nullopt);
            m_placer->place(placement.bundleId, placement);
        }
        // It has the same class as the others but no entry and no --title, so it keeps the
        // program's own title, "signals test window", by which the sheet is later expected to list
        // it.
        m_stranger.start(QString::fromLocal8Bit(program),
                         {QStringLiteral("--class"), QStringLiteral("captured,Captured")});
        QVERIFY(m_stranger.waitForStarted());
        // Every window is open and in its place.
        QTRY_COMPARE(QCoro::waitFor(m_placer->openWindows(true)).size(), 4);
        // The window manager moves windows in its own time, so the places are polled. The tests
        // compare them exactly and would fail on a window still on its way.
        QTRY_VERIFY(QCoro::waitFor(m_placer->currentPlacement(appId("Notes"))) ==
                    placed(appId("Notes"), 2, AppPlacement::Place::leftHalf));
        QTRY_VERIFY(QCoro::waitFor(m_placer->currentPlacement(appId("Editor"))) ==
                    placed(appId("Editor"), 1, AppPlacement::Place::rightHalf));
    }
    void cleanupTestCase() {
        // These were launched through the workspace and have no QProcess here to end them, so they
        // are killed by their process ids.
        for (const qint64 pid : m_elsewhere.all())
            ::kill(pid_t(pid), SIGKILL);
        m_stranger.kill();
        m_stranger.waitForFinished(5000);
        // The placer goes while m_session still exists, and before the running list and clock it
        // was opened with.
        m_placer.reset();
    }

    void openWindowsFillTheSheetAndTheSetKeepsTheirPlaces() {
        WindowFixture f;
        // The fixture only borrows the placer, which the whole test case shares, and it is set
        // before open() builds the window.
        f.placer = m_placer.get();
        MainWindow& window = f.open(installed());
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        NewSetDialog* sheet = f.shownNewSetSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("New Set from Open Windows"));
        CaptureNote* note = sheet->captureNote();
        QVERIFY(note);

        // This workspace: the browser (maximised, so leftmost) and the editor.
        QTRY_VERIFY(sheet->capture());
        const QString browser = appId("Browser");
        const QString editor = appId("Editor");
        const QString notes = appId("Notes");
        // Both the selection and the placements are compared in order, from left to right: the
        // browser starts at the left edge, the editor in the middle.
        QCOMPARE(f.viewModel->selectedApps(), (QStringList{browser, editor}));
        QCOMPARE(sheet->capture()->arrangement.placements,
                 (QList<AppPlacement>{placed(browser, 1, AppPlacement::Place::maximised),
                                      placed(editor, 1, AppPlacement::Place::rightHalf)}));
        // The stranger's window belongs to no installed application, so it is not ticked but named
        // to the user by its title.
        QVERIFY(note->skipped()->isVisible());
        QVERIFY2(note->skipped()->text().contains(QStringLiteral("“signals test window”")),
                 qPrintable(note->skipped()->text()));
        QVERIFY(
            note->places()->text().contains(QStringLiteral("Browser: Workspace 1 · maximised")));
        QCOMPARE(sheet->accessibleDescription(), note->summary()->text());

        // All workspaces, by keyboard: the notes on the second one come last.
        note->allWorkspaces()->setFocus();
        QTest::keyClick(note->allWorkspaces(), Qt::Key_Space);
        // The windows are read again after the box changes, so the new selection is waited for.
        QTRY_COMPARE(f.viewModel->selectedApps(), (QStringList{browser, editor, notes}));
        QCOMPARE(sheet->capture()->arrangement.placements.last(),
                 placed(notes, 2, AppPlacement::Place::leftHalf));
        QCOMPARE(sheet->capture()->skippedTitles,
                 QStringList{QStringLiteral("signals test window")});

        // Adjusted: the editor unticked; its place goes with it.
        WindowFixture::clickIndex(sheet->grid()->selectedView(),
                                  WindowFixture::tileOf(sheet->grid()->selectedView(), editor));
        // Only the editor is gone, and the order of the other two is kept.
        QCOMPARE(f.viewModel->selectedApps(), (QStringList{browser, notes}));
        QVERIFY(!note->places()->text().contains(QLatin1String("Editor")));
        QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Desk"));
        QVERIFY(sheet->createButton()->isEnabled());
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);

        // Read straight after the click, so the set has to be stored before the click returns. The
        // sheet itself may close on a later turn, hence the polling at the end.
        const QList<AppSet> stored = f.storage.load();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name, QStringLiteral("Desk"));
        QCOMPARE(stored.first().applications, (QStringList{browser, notes}));
        // The placements follow the final selection and not the first capture: the editor's right
        // half is not stored.
        QCOMPARE(stored.first().arrangement.placements,
                 (QList<AppPlacement>{placed(browser, 1, AppPlacement::Place::maximised),
                                      placed(notes, 2, AppPlacement::Place::leftHalf)}));
        QTRY_VERIFY(!window.newSetSheet());
    }

    void withoutAWindowListTheRunningApplicationsAreTicked() {
        WindowFixture f;
        FakeDesktop desktop(f.clock);
        FakeFolderAccess access;
        RecordedLines lines;
        // One fake desktop fills the first two of the helper's services, so what is set running
        // below is what the helper sees. No placer is set on the fixture in this test.
        WorkspaceHelper helper({desktop, desktop, access, f.clock, lines});
        desktop.setRunning(appId("Mail"));
        f.workspace = &helper;
        MainWindow& window = f.open(installed());
        window.actions().newSetFromWindows->trigger();
        NewSetDialog* sheet = f.shownNewSetSheet();
        QVERIFY(sheet);
        // The capture still completes without a window list, with applications in it but no
        // places.
        QTRY_VERIFY(sheet->capture());
        QCOMPARE(f.viewModel->selectedApps(), QStringList{appId("Mail")});
        CaptureNote* note = sheet->captureNote();
        QVERIFY(note->summary()->text().startsWith(
            QLatin1String("Places can't be read on this desktop")));
        // Without places there are no workspaces to choose between and nothing to list, so both
        // controls are hidden and the summary explains why.
        QVERIFY(!note->allWorkspaces()->isVisible());
        QVERIFY(!note->places()->isVisible());
        QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Mail"));
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        QCOMPARE(f.storage.load().size(), 1);
        // The set is saved like any other, but its arrangement is empty.
        QVERIFY(f.storage.load().first().arrangement.isEmpty());
        QTRY_VERIFY(!window.newSetSheet());
    }
};

QTEST_MAIN(TestCaptureSheet)
#include "tst_capturesheet.moc"
