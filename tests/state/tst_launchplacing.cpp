/*
 * Checks which applications of a launched set are handed to the window placer, and which workspace
 * is shown afterwards. A fixture stores one set, builds the view model over a fake desktop and a
 * recording placer, and installs the set's applications on that desktop. Launching then runs in
 * virtual time until nothing is pending, after which the tests compare the launches the desktop
 * saw with the calls the placer recorded.
 */
#include "FakeDesktop.h"
#include "ViewModelFixture.h"
#include "workspace/WindowPlacer.h"
#include "workspace/WorkspaceHelper.h"

#include <QTest>

namespace {

// Records what the launch asks of it; its placing ends at once.
class RecordingPlacer final : public WindowPlacer {
public:
    QStringList placed; // "ID:workspace"
    QList<int> shown;
    void place(QString bundleId, AppPlacement placement) override {
        // A placement without a workspace is written as -1, which keeps it apart from the current
        // workspace, written as 0 in the expected "org.two:0".
        placed.append(bundleId + QLatin1Char(':') +
                      QString::number(placement.workspace.value_or(-1)));
    }
    QCoro::Task<> settled() override { co_return; }
    QCoro::Task<std::optional<AppPlacement>> currentPlacement(QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QList<OpenWindow>> openWindows(bool) override { co_return QList<OpenWindow>{}; }
    void showWorkspace(int number) override { shown.append(number); }
    QCoro::Task<QStringList> workspaceNames() override { co_return QStringList{}; }
    QCoro::Task<QList<MonitorArea>> monitors() override { co_return QList<MonitorArea>{}; }
};

struct PlacingFixture : ViewModelFixture {
    FakeDesktop desktop{clock};
    FakeFolderAccess access;
    RecordedLines lines;
    WorkspaceHelper helper{{desktop, desktop, access, clock, lines, nullptr}};
    RecordingPlacer placer;

    TrovendaleViewModel& makeWith(const AppSet& set) {
        // The set has to be in the store before the view model is built, since a launch works on
        // the stored copy.
        store({set});
        ViewModelServices s = services(false);
        s.workspace = &helper;
        s.placer = &placer;
        viewModel = std::make_unique<TrovendaleViewModel>(s);
        for (const QString& id : set.applications)
            desktop.install(id);
        return *viewModel;
    }
    void launch(const AppSet& set) {
        auto task = viewModel->launchAppSet(set);
        // The launch suspends in its pauses, so the clock has to be run for it to get past the
        // first one.
        clock.runUntilIdle();
    }
};

AppPlacement on(const QString& id, std::optional<int> workspace) {
    AppPlacement placement;
    placement.bundleId = id;
    placement.workspace = workspace;
    return placement;
}

AppSet arranged(bool switchToFirst) {
    AppSet set = AppSet::create(QStringLiteral("Desk"), {"org.one", "org.two", "org.three"},
                                FakeClock::defaultStart());
    set.launchOrder = AppSet::LaunchOrder::manual;
    // The placements are listed in another order than the applications. org.one has none, and
    // org.gone is not in the set, so its workspace 4 must turn up nowhere.
    set.arrangement.placements = {on("org.three", 3), on("org.two", AppPlacement::currentWorkspace),
                                  on("org.gone", 4)};
    set.arrangement.switchToFirstWorkspace = switchToFirst;
    return set;
}

} // namespace

// The launch hands each started or activated application with a placement to
// the placer, beside the sequence, and shows the first placed workspace when
// the set asks for it.
class TestLaunchPlacing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placedApplicationsAreHandedToThePlacer_data() {
        QTest::addColumn<bool>("switchToFirst");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("staying") << false << QList<int>{};
        // The current workspace is no workspace to switch to: the next placed one is.
        QTest::newRow("switching") << true << QList<int>{3};
    }
    void placedApplicationsAreHandedToThePlacer() {
        QFETCH(bool, switchToFirst);
        QFETCH(QList<int>, shown);
        PlacingFixture f;
        const AppSet set = arranged(switchToFirst);
        f.makeWith(set);
        f.desktop.setRunning(QStringLiteral("org.three")); // activated, and moved too
        f.launch(set);
        QCOMPARE(f.desktop.launchedIds(), (QStringList{"org.one", "org.two"}));
        // The order is that of the launch, not of the placements: org.two comes before org.three
        // although it is listed after it.
        QCOMPARE(f.placer.placed, (QStringList{"org.two:0", "org.three:3"}));
        QCOMPARE(f.placer.shown, shown);
    }

    void aFailedLaunchPlacesNothing() {
        PlacingFixture f;
        const AppSet set = arranged(true);
        f.makeWith(set);
        f.desktop.setLaunchFailure(QStringLiteral("org.two"), QStringLiteral("Exec not found"));
        // org.three is not running here, so it takes the launch path and fails as org.two does.
        // org.one still starts, but it has no placement, so nothing is left to place or to switch
        // to.
        f.desktop.setLaunchFailure(QStringLiteral("org.three"), QStringLiteral("Exec not found"));
        f.launch(set);
        QVERIFY(f.placer.placed.isEmpty());
        QVERIFY(f.placer.shown.isEmpty()); // no window of the set went anywhere
    }
};

QTEST_GUILESS_MAIN(TestLaunchPlacing)
#include "tst_launchplacing.moc"
