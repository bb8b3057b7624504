/*
 * Checks how the state of a desktop is captured as a set of applications with their placements.
 * The first test passes a list of open windows straight to the matching and sorting step. The
 * second goes through the coroutine that collects the data, with no placer, and so covers the
 * fallback to running applications. In both, the list of installed applications decides what can
 * be part of the set.
 */
#include "FakeClock.h"
#include "FakeDesktop.h"
#include "workspace/SetCapture.h"
#include "workspace/WorkspaceHelper.h"

#include <QCoroTask>
#include <QTest>

namespace {

AppInfo installed(const QString& id) {
    AppInfo app;
    app.id = QUuid::createUuid();
    app.name = id;
    app.bundleIdentifier = id;
    return app;
}

// The names are candidates for the application's identifier and may hold empty strings, so a match
// can come at any position. The left edge orders windows within a workspace.
OpenWindow window(const QString& title, QStringList names, std::optional<int> workspace, int left,
                  AppPlacement::Place place = AppPlacement::Place::none) {
    OpenWindow open;
    open.title = title;
    open.names = std::move(names);
    open.placement.workspace = workspace;
    open.placement.place = place;
    open.left = left;
    return open;
}

} // namespace

class TestSetCapture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowsBecomeApplicationsInWorkspaceThenScreenOrder() {
        // The order here differs from the expected one, so a result that merely followed this list
        // would fail.
        const QList<AppInfo> apps{installed("org.gnome.TextEditor"), installed("firefox-esr"),
                                  installed("org.example.Terminal"), installed("Org.Example.Case")};
        const QList<OpenWindow> windows{
            window("Notes", {"", "org.gnome.TextEditor", "gnome-text-editor"}, 3, 900,
                   AppPlacement::Place::rightHalf),
            window("News", {"", "", "firefox-esr", "Navigator"}, 2, 0,
                   AppPlacement::Place::maximised),
            window("Shell", {"org.example.Terminal"}, 3, 10, AppPlacement::Place::leftHalf),
            window("Second notes", {"", "org.gnome.TextEditor"}, 3, 950), // the same application
            window("A game", {"", "", "SomeGame", "somegame"}, 2, 100),
            window("Folded", {"", "", "org.example.case"}, std::nullopt, 400),
            window("Exact wins", {"", "", "Org.Example.Case"}, 4, 0),
        };
        const SetCapture captured = SetCapture::of(windows, apps);
        // "Folded" is on no workspace and sorts first, matching Org.Example.Case despite its lower
        // case. Workspace 2 follows, then 3 from left to right: Terminal at 10, TextEditor at 900.
        // Later windows of an application already taken add nothing, so the one on workspace 4
        // gives no placement either.
        QCOMPARE(captured.applications,
                 (QStringList{"Org.Example.Case", "firefox-esr", "org.example.Terminal",
                              "org.gnome.TextEditor"}));
        QCOMPARE(captured.skippedTitles, QStringList{"A game"});
        QStringList placed;
        // Flattens each placement into one string, so that a failure shows all of them at once.
        // The last number is the enum value of the place, so reordering that enum breaks the
        // expected strings.
        for (const AppPlacement& placement : captured.arrangement.placements)
            placed.append(QStringLiteral("%1:%2:%3")
                              .arg(placement.bundleId)
                              .arg(placement.workspace.value_or(-1))
                              .arg(int(placement.place)));
        // A window on no workspace in particular, placed nowhere, has no placement.
        QCOMPARE(placed, (QStringList{"firefox-esr:2:1", "org.example.Terminal:3:2",
                                      "org.gnome.TextEditor:3:3"}));
    }

    // Where no placer lists windows: the installed applications that run,
    // in the catalogue's order, without places; nothing without a workspace.
    void withoutWindowsTheRunningApplicationsAreTaken() {
        FakeClock clock;
        FakeDesktop desktop(clock);
        FakeFolderAccess access;
        RecordedLines lines;
        WorkspaceHelper helper({desktop, desktop, access, clock, lines});
        desktop.setRunning("org.example.Terminal");
        desktop.setRunning("firefox-esr");
        // Runs but is not in the list below, so it must be dropped; TextEditor is in the list but
        // does not run.
        desktop.setRunning("org.example.NotInstalled");
        const QList<AppInfo> apps{installed("org.gnome.TextEditor"),
                                  installed("org.example.Terminal"), installed("firefox-esr")};
        // Blocks until the coroutine is done. Nothing here advances the fake clock, so this path
        // must not depend on time passing.
        const SetCapture captured = QCoro::waitFor(SetCapture::take(nullptr, &helper, apps, false));
        QVERIFY(!captured.placesKnown);
        QCOMPARE(captured.applications, (QStringList{"org.example.Terminal", "firefox-esr"}));
        QVERIFY(captured.arrangement.isEmpty());
        QVERIFY(captured.skippedTitles.isEmpty());

        // With neither a placer nor a helper there is nothing to ask, and the capture is empty
        // even though applications are installed.
        const SetCapture nothing = QCoro::waitFor(SetCapture::take(nullptr, nullptr, apps, true));
        QVERIFY(!nothing.placesKnown);
        QVERIFY(nothing.applications.isEmpty());
    }
};

// Provides a core application without a GUI, whose event loop the blocking waits above rely on.
QTEST_GUILESS_MAIN(TestSetCapture)
#include "tst_setcapture.moc"
