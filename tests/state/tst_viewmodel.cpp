/*
 * Checks how the view model loads, changes, saves and announces its app sets. Each test builds a
 * fixture, fills its settings where needed, and only then creates the view model, because loading
 * happens during creation. Results are read both from the view model and from the stored settings,
 * as the two may differ after a failed write or a change by another process. Signal spies and
 * write failures are set up after creation, so that the start itself doesn't affect them.
 */
#include "ViewModelFixture.h"

#include <QSignalSpy>
#include <QTest>

class TestViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartStoresAnEmptyList() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        QVERIFY(vm.isFirstLaunch());
        QVERIFY(vm.appSets().isEmpty());
        QVERIFY(!vm.selectedSet());
        QVERIFY(!vm.error());
        // The first start writes the empty list at once, as the JSON bytes "[]".
        QCOMPARE(f.settings.data("appSets"), std::optional<QByteArray>("[]"));
        QVERIFY(!f.settings.contains("hasLaunched")); // the initial value is not written back
    }

    void laterStartLoadsSetsAndSelectsTheFirst() {
        ViewModelFixture f;
        const QList<AppSet> sets{makeSet("One"), makeSet("Two"), makeSet("Three")};
        f.store(sets);
        TrovendaleViewModel& vm = f.make();
        QVERIFY(!vm.isFirstLaunch());
        QCOMPARE(vm.appSets(), sets);
        QCOMPARE(vm.selectedSet(), std::optional<AppSet>(sets.first()));
    }

    void setsWithoutHasLaunchedAreNotAFirstStart() {
        ViewModelFixture f;
        // Only the sets are saved and hasLaunched stays unset; stored sets alone must be enough to
        // rule out a first start.
        f.storage.save({makeSet("Hand-written")});
        // Taken after the save and before the view model exists, so any difference later is a
        // write made by the start.
        const int writes = f.settings.writeCount();
        TrovendaleViewModel& vm = f.make();
        QVERIFY(!vm.isFirstLaunch());
        QCOMPARE(vm.appSets().size(), 1);
        QCOMPARE(f.settings.writeCount(), writes); // nothing overwritten
    }

    void unreadableStoreReportsAndKeepsTheBytes() {
        ViewModelFixture f;
        // Valid JSON, but the entry has an id and no name. The expected message gives the missing
        // key and the entry's index, [0].
        const QByteArray broken = R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}])";
        f.settings.setValue("appSets", broken);
        TrovendaleViewModel& vm = f.make();
        QVERIFY(vm.error());
        QCOMPARE(vm.error()->kind(), TrovendaleError::Kind::loadFailed);
        QCOMPARE(vm.error()->errorDescription(),
                 QStringLiteral("Failed to load app sets: Failed to decode app sets: key \"name\" "
                                "not found at [0]"));
        QVERIFY(vm.appSets().isEmpty());
        // A failed load leaves an empty list in memory, and saving that list now would destroy
        // data that might still be recovered.
        QCOMPARE(f.settings.data("appSets"), std::optional<QByteArray>(broken));

        vm.setSelectedApps({"a"});
        // The first save after the failed load replaces the unreadable bytes, so they must be put
        // aside as a kept copy first. The store then holds just the new set.
        QVERIFY(vm.createAppSet("Fresh", nullptr));
        QCOMPARE(f.settings.keptCopies().size(), 1);
        QCOMPARE(f.settings.keptCopies().first().second, broken);
        QCOMPARE(f.stored().size(), 1);
    }

    void isFirstLaunchWritesHasLaunched() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        vm.setIsFirstLaunch(false);
        // The stored flag is the opposite of the property: first launch false is written as
        // hasLaunched true, and the reverse below.
        QCOMPARE(f.settings.boolValue("hasLaunched"), true);
        vm.setIsFirstLaunch(true);
        QCOMPARE(f.settings.value("hasLaunched"), QVariant(false));
    }

    void aFailedWriteOfTheFlagIsReported() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        // Set only after the start, whose own write must succeed; the error checked below then
        // comes from the flag.
        f.settings.setFailWrites(true);
        vm.setIsFirstLaunch(false);
        QVERIFY(vm.error());
        QCOMPARE(vm.error()->errorDescription(),
                 QStringLiteral("Failed to save app sets: Failed to persist data: disk full"));
    }

    void aStartThatOnlyReadsStoresNothing() {
        ViewModelFixture f;
        ViewModelServices services = f.services();
        // With this off, even a first start with nothing stored must not write. The view model is
        // built directly here to take the changed services.
        services.saveAtFirstStart = false;
        TrovendaleViewModel vm(services);
        QVERIFY(vm.isFirstLaunch());
        QCOMPARE(f.settings.writeCount(), 0);
    }

    void aLaunchIsStampedIntoTheSetsAsStoredNow() {
        ViewModelFixture f;
        const AppSet one = makeSet("One");
        f.store({one});
        TrovendaleViewModel& vm = f.make();
        // Another process adds a set after this one read the store.
        AppStorage other(f.settings);
        const AppSet two = makeSet("Two");
        // The view model still knows only the first set. Writing its own list back at launch would
        // lose the second one, so it has to read the store again before stamping.
        other.save({one, two});

        // One minute after the default start, 14:07:09 becomes 14:08:09 UTC, so the stamp can't be
        // mistaken for the time of the start.
        f.clock.setNow(FakeClock::defaultStart().addSecs(60));
        QCoro::waitFor(vm.launchAppSet(one)); // nothing can be launched here: only the stamp
        const QList<AppSet> stored = f.stored();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].lastLaunchDate, std::optional(f.clock.now()));
        QCOMPARE(stored[1], two);
        QCOMPARE(vm.appSets(), stored);
        // Reading, stamping and writing happen under a single lock, which is released by the end;
        // separate locks would let another process write in between.
        QCOMPARE(f.settings.locksTaken(), 1);
        QVERIFY(!f.settings.isLocked());
    }

    // The selection is an id: it reads the set as stored now, and a set
    // another process deleted clears it without choosing another.
    void theSelectionFollowsTheStoredSet() {
        ViewModelFixture f;
        AppSet one = makeSet("One");
        const AppSet two = makeSet("Two");
        f.store({one, two});
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedSet(one);
        one.name = QStringLiteral("Renamed");
        // A second storage on the same settings plays the other process; the view model learns of
        // the change only through loadAppSets.
        AppStorage(f.settings).save({one, two});
        vm.loadAppSets();
        QCOMPARE(vm.selectedSetId(), std::optional(one.id));
        QCOMPARE(vm.selectedSet()->name, QStringLiteral("Renamed"));

        // Created after the selection and the rename, so it counts only the signal caused by the
        // deletion.
        QSignalSpy selection(&vm, &TrovendaleViewModel::selectedSetChanged);
        AppStorage(f.settings).save({two});
        vm.loadAppSets();
        QVERIFY(!vm.selectedSetId());
        QCOMPARE(selection.count(), 1);
        vm.loadAppSets(); // no selection before: the first set is chosen
        QCOMPARE(vm.selectedSetId(), std::optional(two.id));
        // The id matches no stored set, so reading the selection gives nothing.
        vm.setSelectedSet(makeSet("Not stored"));
        QVERIFY(!vm.selectedSet());
    }

    void everyAssignmentIsAnnounced() {
        ViewModelFixture f;
        const AppSet x = makeSet("X");
        f.store({x});
        TrovendaleViewModel& vm = f.make();
        // Both spies start after loading, so the counts below begin at zero.
        QSignalSpy willChange(&vm, &TrovendaleViewModel::objectWillChange);
        QSignalSpy selection(&vm, &TrovendaleViewModel::selectedSetChanged);
        vm.setIsLoading(false); // same value: still announced
        QCOMPARE(willChange.count(), 1);
        vm.setSelectedSet(x); // unchanged: announced once
        QCOMPARE(willChange.count(), 2);
        vm.setSelectedSet(std::nullopt); // changed: announced once more
        QCOMPARE(willChange.count(), 4);
        // One signal for each of the two assignments, including the one that changed nothing.
        QCOMPARE(selection.count(), 2);
    }

    void selectedAppsKeepTheOrderTheyWereChosen() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        // Toggling adds an id at the end or takes it out. After c, a, b the fourth call removes
        // "a", leaving c, b, and the fifth appends it again, giving c, b, a.
        vm.toggleSelectedApp("c");
        vm.toggleSelectedApp("a");
        vm.toggleSelectedApp("b");
        vm.toggleSelectedApp("a");
        vm.toggleSelectedApp("a");
        QCOMPARE(vm.selectedApps(), QStringList({"c", "b", "a"}));
        // A repeated id keeps its first place and later copies are dropped.
        vm.setSelectedApps({"x", "y", "x"});
        QCOMPARE(vm.selectedApps(), QStringList({"x", "y"}));
        vm.setSelectedApps(vm.selectedApps()); // its own value back
        QCOMPARE(vm.selectedApps(), QStringList({"x", "y"}));
    }

    void menuBarRefreshAnswersWithTheSets() {
        ViewModelFixture f;
        f.store({makeSet("One"), makeSet("Two")});
        TrovendaleViewModel& vm = f.make();
        QObject receiver;
        QList<AppSet> received;
        // The answer must arrive before post returns: the comparison follows directly, with no
        // event loop in between.
        f.notifications.addObserver("menuBarSetsUpdated", &receiver, [&](const QVariantMap& info) {
            received = info.value("appSets").value<QList<AppSet>>();
        });
        f.notifications.post("updateMenuBarSets");
        QCOMPARE(received, vm.appSets());
    }

    void failedSaveIsPublished() {
        ViewModelFixture f;
        f.store({makeSet("One")});
        TrovendaleViewModel& vm = f.make();
        // The rename is applied in memory before the save fails and is not rolled back, so the
        // view model and the store disagree afterwards.
        f.settings.setFailWrites(true);
        vm.renameAppSet(vm.appSets().first().id, "Renamed");
        QCOMPARE(vm.appSets().first().name, QStringLiteral("Renamed")); // kept in memory
        QCOMPARE(vm.error()->errorDescription(),
                 QStringLiteral("Failed to save app sets: Failed to persist data: disk full"));
        QCOMPARE(f.stored().first().name, QStringLiteral("One"));
    }

    // One row for each kind of error built here, with its full text. Changing a message means
    // changing its row too.
    void errorDescriptions_data() {
        QTest::addColumn<TrovendaleError>("error");
        QTest::addColumn<QString>("description");
        QTest::newRow("appNotFound")
            << TrovendaleError::appNotFound("org.x") << "org.x is not installed";
        QTest::newRow("launchFailed")
            << TrovendaleError::launchFailed("org.x", "Failed to open: no")
            << "Failed to launch application org.x: Failed to open: no";
        QTest::newRow("saveFailed")
            << TrovendaleError::saveFailed("why") << "Failed to save app sets: why";
        QTest::newRow("loadFailed")
            << TrovendaleError::loadFailed("why") << "Failed to load app sets: why";
        // The given text is shown unchanged, without a prefix.
        QTest::newRow("invalidOperation")
            << TrovendaleError::invalidOperation("As is.") << "As is.";
        QTest::newRow("duplicateName")
            << TrovendaleError::duplicateName("Work") << "An app set named \"Work\" already exists";
        // Shares its opening with launchFailed, with "timed out" in place of the reason.
        QTest::newRow("appLaunchTimeout") << TrovendaleError::appLaunchTimeout("org.x")
                                          << "Failed to launch application org.x: timed out";
        QTest::newRow("emptyName")
            << TrovendaleError::emptyName() << "App set name cannot be empty";
        QTest::newRow("noAppsSelected")
            << TrovendaleError::noAppsSelected() << "Please select at least one application";
        QTest::newRow("invalidAppDrop")
            << TrovendaleError::invalidAppDrop() << "Invalid application drop";
        QTest::newRow("undoFailed") << TrovendaleError::undoFailed() << "Failed to undo operation";
        QTest::newRow("appSetNotFound") << TrovendaleError::appSetNotFound() << "App set not found";
    }
    void errorDescriptions() {
        QFETCH(TrovendaleError, error);
        QFETCH(QString, description);
        QCOMPARE(error.errorDescription(), description);
    }

    // The fixed text with its two quotation marks takes 34 characters and "Work" adds 4.
    void duplicateNameOfWorkIs38Characters() {
        QCOMPARE(TrovendaleError::duplicateName("Work").errorDescription().size(), 38);
    }
};

QTEST_GUILESS_MAIN(TestViewModel)
#include "tst_viewmodel.moc"
