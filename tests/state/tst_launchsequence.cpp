/*
 * Checks the sequence that opens the applications of a set one after another: its order, pauses,
 * errors, files and links, overlapping launches and cancellation. A fixture joins the view model
 * to a fake desktop, fake folder access and a recorder of lines, with one virtual clock shared by
 * desktop, helper and view model tests, so pauses cost no real time. A test stores its sets,
 * builds the view model, installs applications on the desktop, and only then starts a launch. The
 * results are read from the desktop's record of launches and activations, the sleeps asked of the
 * clock, the error of the view model and the names it published.
 */
#include "FakeDesktop.h"
#include "ViewModelFixture.h"
#include "state/SetLaunchSequence.h"
#include "state/SetMembersModel.h"
#include "workspace/WorkspaceHelper.h"

#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using Sleeps = QList<std::chrono::nanoseconds>;

namespace {

// A view model whose workspace is a desktop in memory, in virtual time.
struct LaunchFixture : ViewModelFixture {
    FakeDesktop desktop{clock};
    FakeFolderAccess access;
    RecordedLines lines;
    WorkspaceHelper helper{{desktop, desktop, access, clock, lines, nullptr}};
    // Holds each name published after construction, in order; a null entry means the name was
    // cleared.
    QList<std::optional<QString>> launchingNames;

    TrovendaleViewModel& makeWith(const QList<AppSet>& sets) {
        store(sets);
        ViewModelServices s = services(false);
        s.workspace = &helper;
        viewModel = std::make_unique<TrovendaleViewModel>(s);
        QObject::connect(viewModel.get(), &TrovendaleViewModel::launchingAppNameChanged,
                         viewModel.get(),
                         [this] { launchingNames.append(viewModel->launchingAppName()); });
        return *viewModel;
    }

    void install(const QStringList& ids) {
        for (const auto& id : ids)
            desktop.install(id);
    }

    // Runs the sequence to its end in virtual time.
    void launch(const AppSet& set) {
        // An idle clock alone would not prove that the coroutine reached its end, so the end is
        // recorded separately.
        bool finished = false;
        auto task = start(set, finished);
        clock.runUntilIdle();
        // A failing check returns from this helper only: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(finished);
    }

    // Starts the sequence as a caller does, awaiting only its end.
    QCoro::Task<> start(AppSet set, bool& finished) {
        // The set is taken by value because a coroutine keeps its own copy of such a parameter
        // across suspensions, while a reference to a caller's temporary could dangle. The flag is
        // a reference, so it has to outlive the task. It is also set when the launch is cancelled,
        // which the tests of destruction and quitting rely on.
        TrovendaleViewModel* vm = viewModel.get();
        co_await vm->launchAppSet(set);
        finished = true;
    }
};

// Ends the launches as the program does when it quits.
void quitProgram() {
    // The signal is private to QCoreApplication and cannot be emitted from here, so it is invoked
    // by name. The direct connection makes the call happen before this function goes on.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                      Qt::DirectConnection));
}

AppSet setOf(const QStringList& apps, AppSet::LaunchOrder order = AppSet::LaunchOrder::manual,
             const QList<AppLaunchConfig>& configs = {}) {
    // The name is part of the expected warnings and link errors below, so changing it breaks those
    // comparisons. With the default manual order the applications open as listed.
    AppSet set =
        AppSet::create(QStringLiteral("Work Apps"), apps, FakeClock::defaultStart(), configs);
    set.launchOrder = order;
    return set;
}

QUrl file(const QString& path) {
    return QUrl::fromLocalFile(path);
}

} // namespace

class TestLaunchSequence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSetThatIsGoneOrEmptyLaunchesNothing() {
        LaunchFixture f;
        const AppSet empty = setOf({});
        TrovendaleViewModel& vm = f.makeWith({empty});
        f.install({QStringLiteral("a")});

        f.launch(setOf({QStringLiteral("a")})); // another id
        f.launch(empty);

        QVERIFY(f.desktop.launches().isEmpty());
        QVERIFY(!vm.error());
        // Equality with the original set also shows that no launch date was stamped on it.
        QCOMPARE(f.stored(), QList<AppSet>{empty});
        QVERIFY(f.launchingNames.isEmpty());
    }

    void theLaunchIsStampedAndSavedBeforeAnythingOpens() {
        LaunchFixture f;
        const AppSet set = setOf({QStringLiteral("a")});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({QStringLiteral("a")});
        // The clock moves three days past the creation date, so a stamp that merely repeated that
        // date would not pass.
        f.clock.setNow(FakeClock::defaultStart().addDays(3));
        const QDateTime launchTime = f.clock.now();
        std::optional<QDateTime> storedAtLaunch;
        // The callback runs while the desktop is opening the application and reads the store at
        // that moment. If the save came after the launch, it would find the old date; if nothing
        // were launched, the value would stay null.
        f.desktop.onLaunch = [&](const FakeDesktop::Launch&) {
            storedAtLaunch = f.stored().first().lastLaunchDate;
        };

        f.launch(set);

        QCOMPARE(storedAtLaunch, launchTime);
        QCOMPARE(vm.appSets().first().lastLaunchDate, launchTime);
        // Only the id of the argument counts: the stored copy is what is launched.
        QCOMPARE(vm.appSets().first().name, set.name);
        QVERIFY(!vm.error());
    }

    void aFailedSaveIsReportedAndTheLaunchGoesOn() {
        LaunchFixture f;
        const AppSet set = setOf({QStringLiteral("a")});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({QStringLiteral("a")});
        // Writes fail only from here on, because the fixture had to store the set first.
        f.settings.setFailWrites(true);
        f.launch(set);
        // The application opens successfully afterwards, and the save error must still be there.
        QVERIFY(vm.error());
        QCOMPARE(vm.error()->kind(), TrovendaleError::Kind::saveFailed);
        QCOMPARE(f.desktop.launchedIds(), QStringList{QStringLiteral("a")});
    }

    void theOrderFollowsTheSet_data() {
        QTest::addColumn<AppSet::LaunchOrder>("order");
        QTest::addColumn<QStringList>("named"); // the catalogue's applications
        QTest::addColumn<QStringList>("expected");
        const QStringList stored{"com.apple.mail", "org.zed", "com.apple.Safari"};
        // Upper case sorts before lower case by code point, so "com.apple.Safari" comes ahead of
        // "com.apple.mail".
        QTest::newRow("alphabetical, none in the catalogue: by ID, by code point")
            << AppSet::LaunchOrder::alphabetical << QStringList{}
            << QStringList{"com.apple.Safari", "com.apple.mail", "org.zed"};
        // As the pane shows them: Mail, Safari, Zed by name; then the rest by ID.
        QTest::newRow("alphabetical by name, as the pane shows")
            << AppSet::LaunchOrder::alphabetical << stored
            << QStringList{"com.apple.mail", "com.apple.Safari", "org.zed"};
        // Only Zed and Mail have names here. They come first, sorted by name, and Safari follows
        // by its ID although that ID would sort before org.zed.
        QTest::newRow("alphabetical, one not installed")
            << AppSet::LaunchOrder::alphabetical << QStringList{"org.zed", "com.apple.mail"}
            << QStringList{"com.apple.mail", "org.zed", "com.apple.Safari"};
        QTest::newRow("manual") << AppSet::LaunchOrder::manual << stored << stored;
        // For the applications inside a set this order behaves like the manual one: the stored
        // sequence is kept.
        QTest::newRow("most recent") << AppSet::LaunchOrder::mostRecent << stored << stored;
    }

    void theOrderFollowsTheSet() {
        QFETCH(AppSet::LaunchOrder, order);
        QFETCH(QStringList, named);
        QFETCH(QStringList, expected);
        LaunchFixture f;
        const AppSet set = setOf({"com.apple.mail", "org.zed", "com.apple.Safari"}, order);
        TrovendaleViewModel& vm = f.makeWith({set});
        const QHash<QString, QString> names{
            {"com.apple.mail", "Mail"}, {"org.zed", "Zed"}, {"com.apple.Safari", "Safari"}};
        QList<AppInfo> catalogue;
        for (const QString& id : named)
            catalogue.append({QUuid::createUuid(), names.value(id), id, {}, {}, {}});
        // The catalogue supplies names for sorting and display, while install() below decides what
        // the desktop can open. That is why Safari still launches in the row where the catalogue
        // lacks it.
        vm.setInstalledApps(catalogue);
        f.install(set.applications);
        f.launch(set);
        QCOMPARE(f.desktop.launchedIds(), expected);
        // One pause follows each opened application, the last one included: three applications,
        // three pauses.
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{500ms, 500ms, 500ms}));
        // The pane lists them in the same order.
        QStringList shown;
        for (const SetMember& member : SetMembersModel::membersOf(set, catalogue))
            shown.append(member.app.bundleIdentifier);
        QCOMPARE(shown, expected);
    }

    void aMissingApplicationIsReportedAndSkippedWithoutAPause() {
        LaunchFixture f;
        const AppSet set = setOf({"org.one", "org.missing", "org.three"});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({"org.one", "org.three"});
        vm.setInstalledApps(
            {AppInfo{QUuid::createUuid(), QStringLiteral("One"), "org.one", {}, {}, {}}});

        f.launch(set);

        QCOMPARE(f.desktop.launchedIds(), (QStringList{"org.one", "org.three"}));
        QCOMPARE(vm.error(), TrovendaleError::appNotFound(QStringLiteral("org.missing")));
        QCOMPARE(vm.error()->errorDescription(), QStringLiteral("org.missing is not installed"));
        // Three applications but two pauses: the missing one adds none.
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{500ms, 500ms}));
        // Display names from the catalogue, else the identifier; nothing for the missing one.
        QCOMPARE(f.launchingNames,
                 (QList<std::optional<QString>>{QStringLiteral("One"), QStringLiteral("org.three"),
                                                std::nullopt}));
    }

    void aFailedLaunchDoesNotStopTheSet() {
        LaunchFixture f;
        const AppSet set = setOf({"org.one", "org.broken", "org.three"});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install(set.applications);
        f.desktop.setLaunchFailure(QStringLiteral("org.broken"), QStringLiteral("Exec not found"));

        f.launch(set);

        // The desktop records the attempt as well, so the broken application is listed even though
        // it did not open.
        QCOMPARE(f.desktop.launchedIds(), (QStringList{"org.one", "org.broken", "org.three"}));
        QCOMPARE(vm.error(),
                 TrovendaleError::launchFailed(QStringLiteral("org.broken"),
                                               QStringLiteral("Failed to open: Exec not found")));
        // The pause belongs to a successful launch; the failed one goes straight on to the next
        // application.
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{500ms, 500ms}));
        QCOMPARE(vm.launchingAppName(), std::nullopt);
    }

    void everyApplicationFailingStillClearsTheName() {
        LaunchFixture f;
        const AppSet set = setOf({"org.one", "org.two"});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install(set.applications);
        f.desktop.setLaunchFailure(QStringLiteral("org.one"), QStringLiteral("x"));
        f.desktop.setLaunchFailure(QStringLiteral("org.two"), QStringLiteral("y"));
        f.launch(set);
        // Both launches fail and the error holds the later one, so org.one's failure has been
        // replaced by now.
        QCOMPARE(vm.error()->payload(), QStringLiteral("org.two"));
        QCOMPARE(f.launchingNames.last(), std::nullopt);
    }

    void anApplicationThatIsNotRunningStartsOnceWithItsExistingFiles_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QList<QUrl>>("handed");
        QTest::addColumn<QStringList>("gone"); // each named in a warning
        QTest::newRow("one of two exists")
            << QStringList{"/d/b.txt"} << QList<QUrl>{file("/d/b.txt")} << QStringList{"/d/a.txt"};
        QTest::newRow("both exist")
            << QStringList{"/d/a.txt", "/d/b.txt"}
            << QList<QUrl>{file("/d/a.txt"), file("/d/b.txt")} << QStringList{};
        // With no file left the application still starts, handed an empty list, and each lost file
        // gets its own warning.
        QTest::newRow("none exists")
            << QStringList{} << QList<QUrl>{} << QStringList{"/d/a.txt", "/d/b.txt"};
    }

    void anApplicationThatIsNotRunningStartsOnceWithItsExistingFiles() {
        QFETCH(QStringList, existing);
        QFETCH(QList<QUrl>, handed);
        QFETCH(QStringList, gone);
        LaunchFixture f;
        const QString id = QStringLiteral("org.editor");
        const AppSet set = setOf({id}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::files({"/d/a.txt", "/d/b.txt"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id});
        for (const auto& path : existing)
            f.desktop.addFile(path);

        f.launch(set);

        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.launches().first().items, handed);
        QVERIFY(f.desktop.activations().isEmpty());
        QCOMPARE(f.desktop.finishedChecks(id), 0); // nothing to wait for
        // An application started with files costs two pauses, against one for a plain application.
        // The count is the same in the row where no file exists.
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{500ms, 500ms}));
        QVERIFY(!vm.error());
        QStringList warnings;
        for (const QString& path : gone)
            warnings << QStringLiteral("Warning: \"Work Apps\": the file %1 configured for "
                                       "org.editor no longer exists; launching without it")
                            .arg(path);
        // The warnings keep the order in which the files are configured, not just their number.
        QCOMPARE(f.lines.lines, warnings);
    }

    void aRunningApplicationIsActivatedAndHandedItsFilesWithoutPolling() {
        LaunchFixture f;
        const QString id = QStringLiteral("org.editor");
        const AppSet set = setOf({id}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::files({"/d/a.txt", "/d/gone.txt"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id});
        f.desktop.setRunning(id);
        f.desktop.addFile(QStringLiteral("/d/a.txt"));

        f.launch(set);

        // The running application is activated twice when files are handed over; the next test,
        // where no file is left, expects a single activation.
        QCOMPARE(f.desktop.activations(), (QStringList{id, id}));
        // The application has already finished launching, so one check is enough and no polling
        // sleep follows.
        QCOMPARE(f.desktop.finishedChecks(id), 1);
        // The hand-over of files to a running application is recorded as a launch too, with only
        // the file that still exists.
        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.launches().first().items, QList<QUrl>{file("/d/a.txt")});
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{100ms, 500ms}));
        QVERIFY(!vm.error());
    }

    void aRunningApplicationWhoseFilesAreAllGoneIsOnlyActivated() {
        LaunchFixture f;
        const QString id = QStringLiteral("org.editor");
        const AppSet set =
            setOf({id}, AppSet::LaunchOrder::manual, {{id, LaunchAction::files({"/d/gone.txt"})}});
        f.makeWith({set});
        f.install({id});
        f.desktop.setRunning(id);
        f.launch(set);
        QVERIFY(f.desktop.launches().isEmpty());
        QCOMPARE(f.lines.lines, QStringList{QStringLiteral(
                                    "Warning: \"Work Apps\": the file /d/gone.txt configured for "
                                    "org.editor no longer exists; launching without it")});
        QCOMPARE(f.desktop.activations(), QStringList{id});
        // Only the pause after the application remains; the 100ms seen with a hand-over is absent.
        QCOMPARE(f.clock.requestedSleeps(), Sleeps{500ms});
    }

    void linksGoWithTheStartOrToTheRunningApplication_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("launches");
        QTest::addColumn<Sleeps>("sleeps");
        // Two links in one start give two pauses. The running application gets the links one at a
        // time, which makes two launches and three pauses.
        QTest::newRow("not running: one start with all links")
            << false << 1 << Sleeps{500ms, 500ms};
        QTest::newRow("running: one hand-over per link")
            << true << 2 << Sleeps{500ms, 500ms, 500ms};
    }

    void linksGoWithTheStartOrToTheRunningApplication() {
        QFETCH(bool, running);
        QFETCH(int, launches);
        QFETCH(Sleeps, sleeps);
        LaunchFixture f;
        const QString id = QStringLiteral("org.browser");
        const AppSet set =
            setOf({id}, AppSet::LaunchOrder::manual,
                  {{id, LaunchAction::urls({"example.org", "http://example.net/a"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id});
        if (running)
            f.desktop.setRunning(id);

        f.launch(set);

        QCOMPARE(f.desktop.launches().size(), launches);
        // Joining the items of the launches lets both rows compare against one list, whether the
        // links came together or singly.
        QList<QUrl> handed;
        for (const auto& launch : f.desktop.launches())
            handed.append(launch.items);
        // A link without a scheme gets https, while one that already has http keeps it.
        QCOMPARE(handed, (QList<QUrl>{QUrl("https://example.org"), QUrl("http://example.net/a")}));
        QCOMPARE(f.clock.requestedSleeps(), sleeps);
        QVERIFY(!vm.error());
        QVERIFY(f.desktop.defaultOpens().isEmpty());
    }

    // A link that is lost is an error of the application's launch, one for
    // each link, naming the set, the application and the link.
    void aLinkNothingOpensIsAnErrorOfTheLaunch_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("not running") << false;
        QTest::newRow("running") << true;
    }
    void aLinkNothingOpensIsAnErrorOfTheLaunch() {
        QFETCH(bool, running);
        LaunchFixture f;
        const QString id = QStringLiteral("org.viewer");
        const AppSet set = setOf({id, QStringLiteral("org.next")}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::urls({"bad link", "ssh:host"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id, QStringLiteral("org.next")});
        // The application refuses links, which leaves the desktop's default handler, and that is
        // made to fail as well. "bad link" is rejected for its form, while "ssh:host" gets as far
        // as the handler and carries its reason in the error.
        f.desktop.setTakesNoLinks(id);
        f.desktop.setDefaultHandlerFailure(QStringLiteral("no handler"));
        if (running)
            f.desktop.setRunning(id);
        QStringList errors;
        // The view model holds one error at a time, so the second link would replace the first.
        // Collecting them at each change is what shows that both were reported.
        QObject::connect(&vm, &TrovendaleViewModel::errorChanged, &vm, [&] {
            if (vm.error())
                errors.append(vm.error()->errorDescription());
        });

        f.launch(set);

        QCOMPARE(errors, (QStringList{"App set \"Work Apps\": Could not open link \"bad link\" for "
                                      "org.viewer: it is not a valid link",
                                      "App set \"Work Apps\": Could not open link \"ssh:host\" for "
                                      "org.viewer: no application opens ssh:host (no handler)"}));
        QVERIFY(f.desktop.launchedIds().contains(QStringLiteral("org.next")));
    }

    void aLaunchThatNeverFinishesIsAWarningAndNothingIsHandedOver() {
        LaunchFixture f;
        const QString id = QStringLiteral("org.slow");
        const AppSet set = setOf({id, QStringLiteral("org.next")}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::files({"/d/a.txt"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id, QStringLiteral("org.next")});
        f.desktop.addFile(QStringLiteral("/d/a.txt"));
        f.desktop.setRunning(id, -1); // running, never finished

        f.launch(set);

        QCOMPARE(f.lines.lines,
                 QStringList{QStringLiteral("Warning: Timed out waiting for org.slow to launch")});
        QVERIFY(!vm.error());
        // org.slow is missing from the launches, so its file was not handed over, although the
        // file exists.
        QCOMPARE(f.desktop.launchedIds(), QStringList{QStringLiteral("org.next")});
        // The wait gives up after 10300ms. The usual pause then follows org.slow, and another
        // follows org.next, for 11300ms in total.
        QCOMPARE(f.clock.elapsed(), 10300ms + 500ms + 500ms);
    }

    void aFailedStartWithFilesIsLaunchFailed() {
        LaunchFixture f;
        const QString id = QStringLiteral("org.editor");
        const AppSet set = setOf({id, QStringLiteral("org.next")}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::files({"/d/a.txt"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id, QStringLiteral("org.next")});
        f.desktop.addFile(QStringLiteral("/d/a.txt"));
        f.desktop.setLaunchFailure(id, QStringLiteral("bad Exec"));

        f.launch(set);

        QCOMPARE(vm.error(),
                 TrovendaleError::launchFailed(id, QStringLiteral("Failed to open: bad Exec")));
        // The failure is written as a line in addition to being set as the view model's error.
        QCOMPARE(f.lines.lines, QStringList{QStringLiteral(
                                    "Error during file opening: Failed to open: bad Exec")});
        QCOMPARE(f.desktop.launchedIds(), (QStringList{id, QStringLiteral("org.next")}));
        // The single pause is org.next's; the failed start adds neither of the two that a
        // successful start with files takes.
        QCOMPARE(f.clock.requestedSleeps(), Sleeps{500ms});
    }

    void aRefusedFileIsLaunchFailedAndTheSetGoesOn() {
        LaunchFixture f;
        const QString id = QStringLiteral("org.editor");
        const AppSet set = setOf({id, QStringLiteral("org.next")}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::files({"/secret/a.txt"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id, QStringLiteral("org.next")});
        f.desktop.addFile(QStringLiteral("/secret/a.txt"));
        // The file exists on the desktop but cannot be read, so it takes the path of a refusal and
        // not that of a lost file, which would only be a warning.
        f.access.unreadable.insert(QStringLiteral("/secret/a.txt"));

        f.launch(set);

        QCOMPARE(vm.error()->kind(), TrovendaleError::Kind::launchFailed);
        // The message names the folder, "secret", and not the file inside it.
        QCOMPARE(vm.error()->cause(),
                 QStringLiteral("Permission denied to access secret. Please grant access in your "
                                "system settings."));
        // The refused application is still among the launches, so the error does not mean that the
        // desktop was never asked to start it.
        QCOMPARE(f.desktop.launchedIds(), (QStringList{id, QStringLiteral("org.next")}));
    }

    void anExceptionOfAnyKindIsLaunchFailedAndTheSetGoesOn() {
        LaunchFixture f;
        const AppSet set = setOf({"org.one", "org.throws", "org.three"});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install(set.applications);
        f.desktop.setLaunchThrows(QStringLiteral("org.throws"));

        f.launch(set);

        QCOMPARE(f.desktop.launchedIds(), (QStringList{"org.one", "org.throws", "org.three"}));
        // The text stands as it is, without the "Failed to open: " that comes before a failure the
        // desktop reports.
        QCOMPARE(vm.error(),
                 TrovendaleError::launchFailed(QStringLiteral("org.throws"),
                                               QStringLiteral("the desktop went away")));
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{500ms, 500ms}));
        QCOMPARE(vm.launchingAppName(), std::nullopt);
    }

    void overlappingLaunchesShowTheLatestApplicationUntilTheLastEnds() {
        LaunchFixture f;
        const QString slow = QStringLiteral("org.slow");
        const AppSet first =
            setOf({slow}, AppSet::LaunchOrder::manual, {{slow, LaunchAction::files({"/d/a.txt"})}});
        const AppSet second = setOf({"org.b1", "org.b2"});
        TrovendaleViewModel& vm = f.makeWith({first, second});
        f.install({slow, "org.b1", "org.b2"});
        // This keeps the first launch waiting up to 10300ms, long enough for the second to begin
        // and end inside it.
        f.desktop.setRunning(slow, -1); // waited for until the limit

        bool firstDone = false;
        bool secondDone = false;
        auto a = f.start(first, firstDone);
        f.clock.advance(1s);
        auto b = f.start(second, secondDone);
        // The second launch starts at 1s, opens its applications at 1s and 1.5s and is over at 2s.
        // At 2.5s only the first is left, so the name must have gone back to its application.
        f.clock.advance(1500ms); // the second ends while the first still waits
        QVERIFY(secondDone);
        QVERIFY(!firstDone);
        QCOMPARE(vm.launchingAppName(), slow);
        f.clock.runUntilIdle();

        QVERIFY(firstDone);
        // The name falls back to org.slow when the second launch ends, and is cleared once, after
        // the last launch ends.
        QCOMPARE(f.launchingNames,
                 (QList<std::optional<QString>>{slow, QStringLiteral("org.b1"),
                                                QStringLiteral("org.b2"), slow, std::nullopt}));
    }

    // A launch suspended anywhere ends at once with the view model and
    // touches nothing afterwards; under ASan any later use is a failure.
    void destroyingTheViewModelEndsItsLaunchesAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::chrono::nanoseconds>("destroyedAt");
        QTest::newRow("polling for the launch to finish") << "poll" << std::chrono::nanoseconds(2s);
        // The wait ends at 10300ms and the pause runs to 10800ms, so 10550ms falls in the middle
        // of it.
        QTest::newRow("after the launch limit, in the pause")
            << "timeout" << std::chrono::nanoseconds(10300ms + 250ms);
        QTest::newRow("handing a link over") << "link" << std::chrono::nanoseconds(250ms);
        QTest::newRow("before a hand-over that fails")
            << "failing link" << std::chrono::nanoseconds(250ms);
    }

    void destroyingTheViewModelEndsItsLaunchesAtOnce() {
        QFETCH(QString, kind);
        QFETCH(std::chrono::nanoseconds, destroyedAt);
        LaunchFixture f;
        const QString id = QStringLiteral("org.app");
        const bool links = kind.contains(QLatin1String("link"));
        const LaunchAction action = links ? LaunchAction::urls({"example.org", "example.net"})
                                          : LaunchAction::files({"/d/a.txt"});
        const AppSet set =
            setOf({id, QStringLiteral("org.next")}, AppSet::LaunchOrder::manual, {{id, action}});
        f.makeWith({set});
        f.install({id, QStringLiteral("org.next")});
        f.desktop.addFile(QStringLiteral("/d/a.txt"));
        // With -1 the application never finishes, so the wait runs to its limit. With 40 it does
        // finish in the end, but must still be polled at 2s, when the view model is destroyed.
        f.desktop.setRunning(id, kind == u"poll" ? 40 : links ? 0 : -1);
        if (kind == u"failing link")
            f.desktop.setLaunchFailure(id, QStringLiteral("refused"));

        bool finished = false;
        auto task = f.start(set, finished);
        f.clock.advance(destroyedAt);
        QVERIFY(!finished);
        // What has happened so far is noted before the destruction, to be compared once the clock
        // has run on.
        const qsizetype launches = f.desktop.launches().size();
        const QStringList lines = f.lines.lines;
        // The message has to be announced before it is written, and the test fails if it does not
        // come. It names the application in progress and those not reached.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("cancelled during org.app; left "
                                                               "unlaunched: org.next$")));
        f.viewModel.reset();

        // Neither the clock nor an event loop has run since the reset, so the launch must have
        // ended within the destruction itself.
        QVERIFY(finished);
        // A sleep left on the clock could resume a coroutine whose view model is gone.
        QCOMPARE(f.clock.pendingSleeps(), 0);
        // Running the clock on gives a leftover step the chance to show itself as a new launch or
        // line.
        f.clock.runUntilIdle();
        QCOMPARE(f.desktop.launches().size(), launches);
        QCOMPARE(f.lines.lines, lines);
        QVERIFY(f.desktop.defaultOpens().isEmpty());
        // The link rows have launches to look at here. In the other two the list is empty, since
        // org.app was never handed its file and org.next was not reached.
        for (const auto& launch : f.desktop.launches())
            QVERIFY(launch.cancel.isCancelled()); // the desktop may end what still starts
    }

    void quittingEndsTheLaunchAndClearsItsProgress() {
        LaunchFixture f;
        const QString id = QStringLiteral("org.app");
        const AppSet set = setOf({id, QStringLiteral("org.next")}, AppSet::LaunchOrder::manual,
                                 {{id, LaunchAction::files({"/d/a.txt"})}});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install({id, QStringLiteral("org.next")});
        f.desktop.setRunning(id, -1);
        bool finished = false;
        auto task = f.start(set, finished);
        f.clock.advance(3s);
        // The name has to be showing before the quit, or its clearing below would prove nothing.
        QCOMPARE(vm.launchingAppName(), id);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cancelled during")));
        quitProgram();

        QVERIFY(finished);
        QCOMPARE(f.clock.pendingSleeps(), 0);
        // Unlike in the destruction test the view model lives on, so it has to clear its progress
        // itself.
        QCOMPARE(vm.launchingAppName(), std::nullopt);
        QCOMPARE(f.launchingNames.last(), std::nullopt);
        // Nothing more starts while the program goes down.
        f.launch(set);
        // org.app was already running and so was never launched, and org.next was reached neither
        // before the quit nor by the second attempt.
        QCOMPARE(f.desktop.launchedIds(), QStringList{});
        // Being cancelled or turned away at quitting is not reported as an error.
        QVERIFY(!vm.error());
    }

    void aLargeSetRunsInVirtualTime() {
        LaunchFixture f;
        QStringList ids;
        QList<AppLaunchConfig> configs;
        for (int i = 0; i < 60; ++i) {
            // The two-digit padding makes the order by ID equal to the order of creation. Without
            // it org.app10 would sort before org.app2, and the comparison of the launched IDs
            // would fail.
            ids.append(QStringLiteral("org.app%1").arg(i, 2, 10, QLatin1Char('0')));
            // Indexes 0, 3, 6 up to 57 get a file, which is 20 of the 60 applications.
            if (i % 3 == 0)
                configs.append({ids.last(), LaunchAction::files({"/d/a.txt"})});
        }
        const AppSet set = setOf(ids, AppSet::LaunchOrder::alphabetical, configs);
        TrovendaleViewModel& vm = f.makeWith({set});
        f.install(ids);
        f.desktop.addFile(QStringLiteral("/d/a.txt"));

        f.launch(set);

        QCOMPARE(f.desktop.launchedIds(), ids);
        // Sixty pauses after the applications and twenty more for those started with a file: 30s
        // and 10s, 40s of virtual time.
        QCOMPARE(f.clock.elapsed(), 60 * 500ms + 20 * 500ms);
        QCOMPARE(vm.launchingAppName(), std::nullopt);
        QVERIFY(!vm.error());
    }
};

// The tests need no windows, so a core application is enough. The generated moc source is included
// below because the class with Q_OBJECT is defined here and not in a header.
QTEST_GUILESS_MAIN(TestLaunchSequence)
#include "tst_launchsequence.moc"
