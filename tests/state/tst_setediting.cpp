/*
 * Drives a view model through creating, deleting, copying, renaming and otherwise editing
 * application sets, then compares its list, error and selection with what the store holds. A test
 * that needs a view model builds its own fixture, with store, fake clock and undo manager, so no
 * state passes between tests. Sets stored before make() are loaded by it; sets stored later need
 * loadAppSets(). Undo and redo only queue their work, so the event loop has to turn before the
 * result shows. Some data tables carry whole edits as functions, which lets one test body cover
 * many operations.
 */
#include "SetNames.h"
#include "ViewModelFixture.h"
#include "state/NameRules.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The action holds just the one path, so two configs built from the same arguments compare equal
// and expected lists can be written out in place.
AppLaunchConfig filesFor(const QString& id, const QString& path) {
    return {id, LaunchAction::files({path})};
}

using Edit = std::function<void(TrovendaleViewModel&, UndoManager&)>;

// Lets next-turn tasks run.
void turnEventLoop() {
    // Two passes, so that work queued while the first one runs gets its turn as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
} // namespace

// Data tables store an Edit in a column and QFETCH reads it back by type, so Qt's meta-type system
// has to know it. The macro specialises a Qt template and therefore stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Edit)

class TestSetEditing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createTrimsAppendsSavesAndEmptiesTheSelection() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        f.store({makeSet("First")});
        // The store was filled after make(), so without this load the list would lack "First" and
        // the name check below would see "Work" alone.
        vm.loadAppSets();
        vm.setSelectedApps({"org.b", "org.a"});
        const auto created = vm.createAppSet("  Work  ", nullptr);
        QVERIFY(created);
        QCOMPARE(created->name, QStringLiteral("Work"));
        // The applications keep the order in which they were selected, org.b before org.a, even
        // though the set's launch order is alphabetical.
        QCOMPARE(created->applications, QStringList({"org.b", "org.a"}));
        QCOMPARE(created->launchOrder, AppSet::LaunchOrder::alphabetical);
        // The date comes from the fixture's clock, which stands still unless a test advances it,
        // so an exact comparison is possible.
        QCOMPARE(created->creationDate, f.clock.now());
        QVERIFY(!created->lastLaunchDate && !created->isExpanded &&
                created->launchConfigs.isEmpty());
        QCOMPARE(names(vm.appSets()), QStringList({"First", "Work"}));
        QCOMPARE(f.stored(), vm.appSets());
        QVERIFY(vm.selectedApps().isEmpty());

        // The creation above emptied the selection. Something has to be chosen again so that the
        // taken name is the only reason left to refuse.
        vm.setSelectedApps({"org.c"});
        QVERIFY(!vm.createAppSet("Work", nullptr));
        QCOMPARE(*vm.error(), TrovendaleError::duplicateName("Work"));
    }

    // A captured set keeps the placements of the applications still chosen.
    void createKeepsThePlacementsOfItsApplications() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        vm.loadAppSets();
        AppPlacement kept;
        kept.bundleId = QStringLiteral("org.a");
        kept.workspace = 2;
        kept.place = AppPlacement::Place::maximised;
        // The second placement differs from the first in its identifier alone, so only the check
        // against the selection can tell them apart.
        AppPlacement unticked = kept;
        unticked.bundleId = QStringLiteral("org.unticked");
        vm.setSelectedApps({"org.a", "org.b"});
        // org.b is selected but has no placement, and org.unticked has a placement but is not
        // selected. Neither case is an error: the first simply adds no placement and the second is
        // dropped.
        const auto created = vm.createAppSet("Desk", nullptr, {kept, unticked});
        QVERIFY(created);
        QCOMPARE(created->arrangement.placements, QList<AppPlacement>{kept});
        QCOMPARE(f.stored(), vm.appSets());
    }

    // An empty error column means that the creation succeeds. The other rows give the exact
    // message expected.
    void createChecksInOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("error");
        // Both the name and the selection are bad here, so the message shows which check comes
        // first. Spaces and tabs are cut before the name is tested for emptiness.
        QTest::newRow("empty name beats empty selection")
            << " \t " << QStringList{} << "App set name cannot be empty";
        QTest::newRow("nothing selected")
            << "New" << QStringList{} << "Please select at least one application";
        QTest::newRow("name taken, trimmed")
            << "\tTaken " << QStringList{"a"} << "An app set named \"Taken\" already exists";
        // Trimming leaves the line break in place, so "Taken\n" and "Taken" are two different
        // names and the set is created.
        QTest::newRow("a line break is not trimmed") << "Taken\n" << QStringList{"a"} << "";
        QTest::newRow("case counts") << "taken" << QStringList{"a"} << "";
    }
    void createChecksInOrder() {
        QFETCH(QString, name);
        QFETCH(QStringList, selection);
        QFETCH(QString, error);
        ViewModelFixture f;
        f.store({makeSet("Taken")});
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedApps(selection);
        const auto created = vm.createAppSet(name, nullptr);
        QCOMPARE(bool(created), error.isEmpty());
        QCOMPARE(vm.error() ? vm.error()->errorDescription() : QString(), error);
        // One set is stored beforehand, so a success makes two and a refusal leaves the one.
        QCOMPARE(vm.appSets().size(), error.isEmpty() ? 2 : 1);
        // A refused creation keeps the selection, so the user can correct the name without
        // choosing the applications again.
        if (!error.isEmpty())
            QCOMPARE(vm.selectedApps(), selection);
    }

    // The undo has to find its own set. "Later" stands last in the list by then, so removing the
    // last entry would take the wrong one.
    void undoOfACreationRemovesTheCreatedSetOnTheNextTurn() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedApps({"a"});
        const auto created = vm.createAppSet("Work", &f.undoManager);
        // The first creation used up the selection, and a set cannot be created from an empty one.
        vm.setSelectedApps({"b"});
        vm.createAppSet("Later", nullptr); // appended after it
        f.undoManager.undo();
        QCOMPARE(vm.appSets().size(), 2); // nothing before the loop turns
        turnEventLoop();
        QCOMPARE(names(vm.appSets()), QStringList{"Later"});
        QCOMPARE(f.stored(), vm.appSets());
    }

    void undoOfACreationWhenTheListIsEmptyDoesNothing() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedApps({"a"});
        vm.createAppSet("Work", &f.undoManager);
        vm.deleteAppSets({0});
        // Both steps are requested before the event loop turns, so their queued work runs with
        // nothing in between. The check is that no error comes of it.
        f.undoManager.undo(); // the creation's undo (the deletion registered its own first)
        f.undoManager.undo();
        turnEventLoop();
        QVERIFY(!vm.error());
    }

    // Deletion goes by row number, while the selection follows the set itself. After make() the
    // first stored set is the selected one.
    void deleteClearsOnlyAMatchingSelection() {
        ViewModelFixture f;
        f.store({makeSet("A"), makeSet("B"), makeSet("C")});
        TrovendaleViewModel& vm = f.make();
        QCOMPARE(vm.selectedSet()->name, QStringLiteral("A"));
        // This removes B and leaves A and C, so row 0 is still A for the next deletion.
        vm.deleteAppSets({1});
        QCOMPARE(vm.selectedSet()->name, QStringLiteral("A"));
        vm.deleteAppSets({0});
        // The selection becomes empty and does not move on to C, the set that takes over row 0.
        QVERIFY(!vm.selectedSet());
        QCOMPARE(names(f.stored()), QStringList{"C"});
    }

    void aSlotKeepingTheSelectionSeesTheListWithoutTheDeletedSet() {
        ViewModelFixture f;
        f.store({makeSet("A"), makeSet("B")});
        TrovendaleViewModel& vm = f.make();
        // As a sidebar does: a cleared selection falls back to the row still
        // shown for the set that was selected, if the list still has it.
        const QUuid shown = vm.selectedSet()->id;
        // The id is captured by value because it can't be read from the selection once that is
        // cleared. The check for an empty selection keeps the slot idle when its own call to
        // setSelectedSet() changes the selection again.
        connect(&vm, &TrovendaleViewModel::selectedSetChanged, &vm, [&vm, shown] {
            if (!vm.selectedSet())
                if (const auto row = vm.appSet(shown))
                    vm.setSelectedSet(row);
        });
        // The list has to shrink before selectedSetChanged is emitted. Otherwise appSet(shown)
        // would still find A, and the slot would select a set that is no longer in the list
        // afterwards.
        vm.deleteAppSets({0});
        QVERIFY(!vm.selectedSet());
        QCOMPARE(names(vm.appSets()), QStringList{"B"});
    }

    // The deleted rows are neither adjacent nor at one end, so the undo has to remember a row for
    // each set. Appending them would give A, C, B, D, E.
    void undoOfADeletionPutsEachSetBackInItsPlace() {
        ViewModelFixture f;
        f.store({makeSet("A"), makeSet("B"), makeSet("C"), makeSet("D"), makeSet("E")});
        TrovendaleViewModel& vm = f.make();
        const QList<AppSet> before = vm.appSets();
        // Removes B, D and E. Going back lowest row first, B at 1 gives A, B, C, then D fits at 3
        // and E at 4. Row 4 would lie past the end of the remaining two.
        vm.deleteAppSets({1, 3, 4});
        QCOMPARE(names(vm.appSets()), QStringList({"A", "C"}));
        f.undoManager.undo();
        // The undo has been requested but its work is still queued, so the list is unchanged.
        QCOMPARE(vm.appSets().size(), 2);
        turnEventLoop();
        QCOMPARE(vm.appSets(), before);
        QCOMPARE(f.stored(), before);
    }

    void duplicateCopiesContentsButNotOrderOrHistory() {
        ViewModelFixture f;
        // The launch order, last launch date and expanded flag are all given values that a new set
        // does not have, so a field copied by mistake would show.
        AppSet original = makeSet("Work", {"x", "y"});
        original.launchOrder = AppSet::LaunchOrder::manual;
        original.lastLaunchDate = FakeClock::defaultStart();
        original.isExpanded = true;
        original.launchConfigs = {filesFor("x", "/tmp/a")};
        f.store({original});
        TrovendaleViewModel& vm = f.make();
        // The clock moves on before the copy is made, so that a creation date carried over from an
        // earlier moment can't pass for a new one.
        f.clock.advance(std::chrono::hours(1));
        vm.duplicateAppSet(original, nullptr);
        // The copy is appended to the list, and the selection checked below stays on the original.
        const AppSet copy = vm.appSets().last();
        QCOMPARE(copy.name, QStringLiteral("Work 2"));
        QVERIFY(copy.id != original.id);
        QCOMPARE(copy.applications, original.applications);
        QCOMPARE(copy.launchConfigs, original.launchConfigs);
        QCOMPARE(copy.launchOrder, AppSet::LaunchOrder::alphabetical);
        QVERIFY(!copy.lastLaunchDate && !copy.isExpanded);
        QCOMPARE(copy.creationDate, f.clock.now());
        QCOMPARE(vm.selectedSet()->id, original.id);
        QCOMPARE(f.stored().size(), 2);
    }

    // The original was only stored, never registered as a step, so one undo takes back the copy
    // and nothing else.
    void undoOfADuplicationRemovesTheCopy() {
        ViewModelFixture f;
        f.store({makeSet("Work")});
        TrovendaleViewModel& vm = f.make();
        vm.duplicateAppSet(vm.appSets().first(), &f.undoManager);
        QCOMPARE(vm.appSets().size(), 2);
        f.undoManager.undo();
        turnEventLoop();
        QCOMPARE(names(vm.appSets()), QStringList{"Work"});
    }

    // Trailing numbers are cut from the copied name to get a base. If no set has the base as its
    // name, the base is the result. Otherwise the result is the base with one more than the
    // highest number that ends a name starting with it, and at least 2.
    void uniqueCopyName_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first copy") << QStringList{"Work"} << "Work"
                                    << "Work 2";
        // The base of "Work 2" is "Work", which is taken. The highest number is 2, so the result
        // is "Work 3" and not "Work 2 2".
        QTest::newRow("copy of a copy") << QStringList{"Work", "Work 2"} << "Work 2"
                                        << "Work 3";
        // Gaps are not filled: 2 and 4 are free, but the highest number is 5, so the copy gets 6.
        QTest::newRow("after the highest") << QStringList{"Work", "Work 5", "Work 3"} << "Work"
                                           << "Work 6";
        // Names are matched by their beginning, not by whole words. "Workshop 7" starts with
        // "Work" and ends in 7, so the next number is 8.
        QTest::newRow("prefix counts") << QStringList{"Work", "Workshop 7"} << "Work"
                                       << "Work 8";
        QTest::newRow("negative ignored") << QStringList{"Work", "Work -4"} << "Work"
                                          << "Work 2";
        // Only a number at the very end counts. The last word here is "copy", so the 2 before it
        // is ignored.
        QTest::newRow("words ignored") << QStringList{"Work", "Work 2 copy"} << "Work"
                                       << "Work 2";
        // No set is named "Work", so the base is used without a number.
        QTest::newRow("base free") << QStringList{"Work 2"} << "Work 2"
                                   << "Work";
        QTest::newRow("two words") << QStringList{"Design Review"} << "Design Review"
                                   << "Design Review 2";
        // Both numbers are cut from "Work 2 3", which leaves "Work". As an existing name it counts
        // with its last number, 3, so the copy gets 4.
        QTest::newRow("suffixes stripped") << QStringList{"Work", "Work 2 3"} << "Work 2 3"
                                           << "Work 4";
        QTest::newRow("no number suffix") << QStringList{"Q4 Report"} << "Q4 Report"
                                          << "Q4 Report 2";
        // This is the largest signed 64-bit value, so adding one in that type would overflow. The
        // expected name still has the exact successor.
        QTest::newRow("largest 64-bit number")
            << QStringList{"Work", "Work 9223372036854775807"} << "Work"
            << "Work 9223372036854775808";
        // The successor is taken too, so the result has to go one further instead of repeating an
        // existing name.
        QTest::newRow("largest, and its successor taken")
            << QStringList{"Work", "Work 9223372036854775807", "Work 9223372036854775808"} << "Work"
            << "Work 9223372036854775809";
    }
    void uniqueCopyName() {
        QFETCH(QStringList, existing);
        QFETCH(QString, copied);
        QFETCH(QString, expected);
        QList<AppSet> sets;
        for (const auto& name : existing)
            sets.append(makeSet(name));
        // The rule needs only the names of the sets, so it is called directly without a view model
        // or a store.
        QCOMPARE(NameRules::uniqueCopyName(copied, sets), expected);
    }

    void renameValidatesInOrder_data() {
        QTest::addColumn<QString>("target"); // name of the set renamed; empty: unknown id
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "A"
                               << "  "
                               << "App set name cannot be empty";
        QTest::newRow("taken by another") << "A"
                                          << " B "
                                          << "An app set named \"B\" already exists";
        // A set's own name does not count as taken, so renaming it to the same name is no error.
        QTest::newRow("same name") << "A"
                                   << "A"
                                   << "";
        QTest::newRow("differs in case") << "A"
                                         << "b"
                                         << "";
        QTest::newRow("unknown set, free name") << ""
                                                << "Z"
                                                << "App set not found";
        // Both the id and the name are bad. The message is about the name, so the name is checked
        // before the set is looked up.
        QTest::newRow("unknown set, taken name") << ""
                                                 << "B"
                                                 << "An app set named \"B\" already exists";
    }
    void renameValidatesInOrder() {
        QFETCH(QString, target);
        QFETCH(QString, newName);
        QFETCH(QString, error);
        ViewModelFixture f;
        f.store({makeSet("A"), makeSet("B")});
        TrovendaleViewModel& vm = f.make();
        // A freshly created id belongs to no stored set. Otherwise the target is the first set, A.
        const QUuid id = target.isEmpty() ? QUuid::createUuid() : vm.appSets().first().id;
        vm.renameAppSet(id, newName);
        QCOMPARE(vm.error() ? vm.error()->errorDescription() : QString(), error);
        // The stored name is the trimmed one. A refused rename is checked by its message alone.
        if (error.isEmpty())
            QCOMPARE(f.stored().first().name, NameRules::trimmed(newName));
    }

    void undoOfARenameRenamesBack() {
        ViewModelFixture f;
        f.store({makeSet("A")});
        TrovendaleViewModel& vm = f.make();
        const QUuid id = vm.appSets().first().id;
        vm.renameAppSet(id, "B");
        f.undoManager.undo();
        // The new name stays until the event loop turns, since the undo only queues the way back.
        QCOMPARE(vm.appSets().first().name, QStringLiteral("B"));
        turnEventLoop();
        QCOMPARE(vm.appSets().first().name, QStringLiteral("A"));
        QCOMPARE(f.stored().first().name, QStringLiteral("A"));
        // The undone step has moved to the redo side and keeps its action name, from which the
        // menu title is built.
        QVERIFY(!f.undoManager.canUndo());
        QCOMPARE(f.undoManager.redoMenuItemTitle(), QStringLiteral("Redo Rename Set"));
    }

    // The last column says whether the view model gets an undo manager of its own. Creation
    // receives one as an argument, so it is run both ways; the other edits rely on the view
    // model's.
    void undoRedoUndoGivesBackEachState_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<bool>("viewModelHasUndo");
        const Edit create = [](TrovendaleViewModel& vm, UndoManager& undo) {
            vm.setSelectedApps({"n"});
            vm.createAppSet("New", &undo);
        };
        QTest::newRow("creation") << create << "New Set" << true;
        // The new-set sheet's manager, while the view model has none of its own.
        QTest::newRow("creation, the caller's manager") << create << "New Set" << false;
        // Takes both ends of the three-set list, so the undo has to insert before and after the
        // set that stayed.
        QTest::newRow("deletion") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.deleteAppSets({0, 2});
        }) << "Delete Sets" << true;
        QTest::newRow("rename") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.renameAppSet(vm.appSets().at(1).id, "Renamed");
        }) << "Rename Set" << true;
        // The set already has y, so only z is new. The undo must take z away and leave y with its
        // config.
        QTest::newRow("add") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.addApplications(vm.appSets().at(1).id, {"y", "z"});
        }) << "Add Applications"
                             << true;
        // Removing x also drops its config, so the undo has to bring back both.
        QTest::newRow("remove") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.removeApplication("x", vm.appSets().at(1).id);
        }) << "Remove Application"
                                << true;
        QTest::newRow("reorder") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            // On failure QVERIFY returns from this lambda only. The test body carries on with the
            // failure already recorded.
            QVERIFY(vm.reorderApplications(vm.appSets().at(1).id, {"y", "x"}));
        }) << "Reorder Applications"
                                 << true;
    }
    // A new order must hold exactly the set's own applications, each once. Anything else is
    // refused, with the list unchanged and no undo step registered.
    void reorderTakesOnlyTheSetsOwnApplications() {
        ViewModelFixture f;
        const AppSet set = makeSet("B", {"x", "y"});
        f.store({set});
        TrovendaleViewModel& vm = f.make(true);
        // The three refused orders are one with x missing, one with z in place of x, and one that
        // has both applications but names x twice.
        QVERIFY(!vm.reorderApplications(set.id, {"y"}));
        QVERIFY(!vm.reorderApplications(set.id, {"y", "z"}));
        QVERIFY(!vm.reorderApplications(set.id, {"y", "x", "x"}));
        QCOMPARE(vm.appSets().at(0).applications, QStringList({"x", "y"}));
        QVERIFY(!f.undoManager.canUndo());
        QVERIFY(vm.reorderApplications(set.id, {"y", "x"}));
        QCOMPARE(f.stored().at(0).applications, QStringList({"y", "x"}));
    }
    void undoRedoUndoGivesBackEachState() {
        QFETCH(Edit, edit);
        QFETCH(QString, actionName);
        QFETCH(bool, viewModelHasUndo);
        ViewModelFixture f;
        AppSet configured = makeSet("B", {"x", "y"});
        // Both applications have a config, so an edit that loses or reorders configs shows up when
        // whole sets are compared.
        configured.launchConfigs = {filesFor("x", "/1"), filesFor("y", "/2")};
        f.store({makeSet("A"), configured, makeSet("C")});
        TrovendaleViewModel& vm = f.make(viewModelHasUndo);
        const QList<AppSet> before = vm.appSets();
        edit(vm, f.undoManager);
        const QList<AppSet> after = vm.appSets();
        // An edit without effect would make the later comparisons pass for nothing.
        QVERIFY(after != before);
        QCOMPARE(f.undoManager.undoActionName(), actionName);

        // The second undo works only if the redo registered its own way back, so a single undo and
        // redo would not be enough to test.
        const QList<QPair<void (UndoManager::*)(), QList<AppSet>>> steps{
            {&UndoManager::undo, before},
            {&UndoManager::redo, after},
            {&UndoManager::undo, before}};
        for (const auto& [step, expected] : steps) {
            (f.undoManager.*step)();
            // Each step has to finish before the next is requested, or the comparison would see
            // the previous state.
            turnEventLoop();
            QCOMPARE(vm.appSets(), expected);
            QCOMPARE(f.stored(), expected);
        }
        // After the last undo there is nothing left to undo, and the same action waits to be
        // redone.
        QVERIFY(!f.undoManager.canUndo());
        QCOMPARE(f.undoManager.redoActionName(), actionName);
    }

    // Another process takes the name while the step waits: the set comes back
    // under a copy's name, and the alert names it.
    void aSetBroughtBackUnderATakenNameGetsACopysName_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("undoFirst"); // the step is the redo of the edit's undo
        // "taken" is the name the other process gives its set, and "backAs" is the name under
        // which this process's set returns.
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("backAs");
        QTest::newRow("undo of a deletion")
            << Edit([](TrovendaleViewModel& vm, UndoManager&) { vm.deleteAppSets({0}); }) << false
            << "Alpha"
            << "Alpha 2";
        // The renamed set is still in the list. Only its old name is gone, so the undo has to pick
        // another one for it.
        QTest::newRow("undo of a rename") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.renameAppSet(vm.appSets().first().id, "Renamed");
        }) << false << "Alpha"
                                          << "Alpha 2";
        QTest::newRow("redo of a creation") << Edit([](TrovendaleViewModel& vm, UndoManager& undo) {
            vm.setSelectedApps({"n"});
            vm.createAppSet("New", &undo);
        }) << true << "New"
                                            << "New 2";
        // The duplicate was called "Alpha 2". With that name taken, its base "Alpha" is taken as
        // well and the highest number is 2, so it returns as "Alpha 3".
        QTest::newRow("redo of a duplicate")
            << Edit([](TrovendaleViewModel& vm, UndoManager& undo) {
                   vm.duplicateAppSet(vm.appSets().first(), &undo);
               })
            << true << "Alpha 2"
            << "Alpha 3";
        QTest::newRow("redo of an import") << Edit([](TrovendaleViewModel& vm, UndoManager& undo) {
            vm.importAppSets({makeSet("Imported")}, &undo);
        }) << true << "Imported"
                                           << "Imported 2";
    }
    void aSetBroughtBackUnderATakenNameGetsACopysName() {
        QFETCH(Edit, edit);
        QFETCH(bool, undoFirst);
        QFETCH(QString, taken);
        QFETCH(QString, backAs);
        ViewModelFixture f;
        f.store({makeSet("Alpha"), makeSet("Beta")});
        TrovendaleViewModel& vm = f.make();
        edit(vm, f.undoManager);
        // For a redo the edit must first be undone completely. The turn of the loop makes sure
        // that its set is out of the list before the other process's set is added.
        if (undoFirst) {
            f.undoManager.undo();
            turnEventLoop();
        }
        // What the window does before a step: the sets as another process left them.
        f.store(vm.appSets() + QList<AppSet>{makeSet(taken)});
        vm.loadAppSets();
        undoFirst ? f.undoManager.redo() : f.undoManager.undo();
        turnEventLoop();
        const QStringList now = names(vm.appSets());
        // The other process's set keeps its name, and no second set shares it.
        QCOMPARE(now.count(taken), 1);
        QVERIFY2(now.contains(backAs), qPrintable(now.join(", ")));
        QCOMPARE(names(f.stored()), now);
        // The step succeeds, yet an error is set: it is the way to tell the user about the changed
        // name.
        QVERIFY(vm.error());
        QCOMPARE(vm.error()->errorDescription(),
                 "Its name was taken meanwhile, so the set is back as \"" + backAs + '"');
    }

    // A loop over a list that changes underneath could skip a set or meet one twice. Each name
    // ending in exactly one "done" shows that every set was renamed once.
    void editingInsideALoopOverTheSetsReachesEverySet() {
        ViewModelFixture f;
        f.store({makeSet("One"), makeSet("Two"), makeSet("Three")});
        TrovendaleViewModel& vm = f.make();
        // Each rename replaces the list; the loop walks what it was handed.
        for (const AppSet& set : vm.appSets())
            vm.renameAppSet(set.id, set.name + " done");
        QCOMPARE(names(vm.appSets()), QStringList({"One done", "Two done", "Three done"}));
    }

    void addAppendsNewIdentifiersAndDropsTheirStaleConfigs() {
        ViewModelFixture f;
        AppSet set = makeSet("S", {"a", "b"});
        // Only the config of a belongs to an application in the set. Those of c and d are left
        // over from applications it does not have.
        set.launchConfigs = {filesFor("a", "/1"), filesFor("c", "/2"), filesFor("d", "/3")};
        f.store({set});
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedApps({"c", "b"});
        // c is appended, b is already there, the second c is skipped and d is appended, which
        // gives a, b, c, d. The configs of c and d are dropped, so an application never joins with
        // old settings.
        QVERIFY(vm.addApplications(set.id, {"c", "b", "c", "d"}));
        const AppSet changed = vm.appSets().first();
        QCOMPARE(changed.applications, QStringList({"a", "b", "c", "d"}));
        QCOMPARE(changed.launchConfigs, QList<AppLaunchConfig>{filesFor("a", "/1")});
        QVERIFY(vm.selectedApps().isEmpty());
        QCOMPARE(f.stored(), vm.appSets());

        f.undoManager.undo();
        turnEventLoop();
        // The undo gives back the whole set as it was, with the left-over configs.
        QCOMPARE(vm.appSets().first(), set);
    }

    void addOfKnownIdentifiersStillSaves() {
        ViewModelFixture f;
        f.store({makeSet("S", {"a"})});
        TrovendaleViewModel& vm = f.make();
        // Counted from here, because preparing the fixture may have written already.
        const int writes = f.settings.writeCount();
        vm.setSelectedApps({"a"});
        // Nothing is added, yet the call succeeds, writes once and clears the selection just as a
        // real addition does.
        QVERIFY(vm.addApplications(vm.appSets().first().id, {"a"}));
        QCOMPARE(f.settings.writeCount(), writes + 1);
        QVERIFY(vm.selectedApps().isEmpty());
    }

    void unknownSetIsReported() {
        ViewModelFixture f;
        f.store({makeSet("S")});
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedApps({"x"});
        QVERIFY(!vm.addApplications(QUuid::createUuid(), {"x"}));
        QCOMPARE(*vm.error(), TrovendaleError::appSetNotFound());
        // A failed addition keeps the selection, unlike a successful one.
        QCOMPARE(vm.selectedApps(), QStringList{"x"});
        // The error stays until it is cleared, so without this line the next check could pass on
        // the old one.
        vm.setError(std::nullopt);
        vm.removeApplication("a", QUuid::createUuid());
        QCOMPARE(*vm.error(), TrovendaleError::appSetNotFound());
        vm.setError(std::nullopt);
        // Saving a config for an unknown set is silently ignored, unlike the two edits above.
        vm.saveLaunchConfig(filesFor("a", "/x"), QUuid::createUuid());
        QVERIFY(!vm.error());
    }

    void editsOfAMissingSetReportItAndChangeNothing_data() {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("rename") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            // The name has to be unused. A rename checks the name before the set, so a taken one
            // would give a different error.
            vm.renameAppSet(QUuid::createUuid(), "Free");
        });
        QTest::newRow("add") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            QVERIFY(!vm.addApplications(QUuid::createUuid(), {"x"}));
        });
        QTest::newRow("remove") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.removeApplication("a", QUuid::createUuid());
        });
        QTest::newRow("launch order") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            vm.setLaunchOrder(QUuid::createUuid(), AppSet::LaunchOrder::manual);
        });
        // The very applications of the set that is there: only the id is wrong.
        QTest::newRow("reorder") << Edit([](TrovendaleViewModel& vm, UndoManager&) {
            QVERIFY(!vm.reorderApplications(QUuid::createUuid(), {"b", "a"}));
        });
    }
    void editsOfAMissingSetReportItAndChangeNothing() {
        QFETCH(Edit, edit);
        ViewModelFixture f;
        f.store({makeSet("S", {"a", "b"})});
        TrovendaleViewModel& vm = f.make();
        vm.setSelectedApps({"x"});
        const QList<AppSet> before = vm.appSets();
        // The sets, write count and signal spies are all taken after the setup, so that only the
        // edit itself is measured.
        const int writes = f.settings.writeCount();
        QSignalSpy setsChanged(&vm, &TrovendaleViewModel::appSetsChanged);
        QSignalSpy errorChanged(&vm, &TrovendaleViewModel::errorChanged);
        edit(vm, f.undoManager);
        // The error is announced once, not again by a second check further down.
        QCOMPARE(errorChanged.count(), 1);
        QCOMPARE(*vm.error(), TrovendaleError::appSetNotFound());
        QCOMPARE(setsChanged.count(), 0);
        QCOMPARE(vm.appSets(), before);
        QCOMPARE(f.settings.writeCount(), writes);
        QCOMPARE(vm.selectedApps(), QStringList{"x"});
        QVERIFY(!f.undoManager.canUndo());
    }

    void removeDropsTheApplicationAndItsConfig() {
        ViewModelFixture f;
        AppSet set = makeSet("S", {"a", "b"});
        set.launchConfigs = {filesFor("a", "/1"), filesFor("b", "/2")};
        f.store({set});
        TrovendaleViewModel& vm = f.make();
        vm.removeApplication("a", set.id);
        QCOMPARE(vm.appSets().first().applications, QStringList{"b"});
        QCOMPARE(vm.appSets().first().launchConfigs, QList<AppLaunchConfig>{filesFor("b", "/2")});
        const int writes = f.settings.writeCount();
        // Removing an application the set does not have still writes and still registers an undo
        // step, which is why two undos are needed below.
        vm.removeApplication("not-there", set.id);
        QCOMPARE(f.settings.writeCount(), writes + 1);

        f.undoManager.undo(); // the no-op removal
        f.undoManager.undo();
        turnEventLoop();
        QCOMPARE(vm.appSets().first(), set);
    }

    // The set to restore has to be found by its id when the queued work runs. B was in row 1 when
    // the undo was requested, but by then it is in row 0 and row 1 holds C.
    void restoreFindsTheSetWhereverItMoved() {
        ViewModelFixture f;
        const AppSet b = makeSet("B", {"x"});
        f.store({makeSet("A"), b, makeSet("C", {"c"})});
        TrovendaleViewModel& vm = f.make();
        vm.addApplications(b.id, {"y"});
        const AppSet c = vm.appSets().at(2);
        f.undoManager.undo();
        vm.deleteAppSets({0}); // before the undo's work runs
        turnEventLoop();
        // B has lost y again, C is untouched and the deletion of A stands.
        QCOMPARE(vm.appSets(), QList<AppSet>({b, c}));
        QCOMPARE(f.stored(), vm.appSets());
    }

    void restoreOfASetThatIsGoneDoesNothing() {
        ViewModelFixture f;
        f.store({makeSet("A"), makeSet("B", {"x"})});
        TrovendaleViewModel& vm = f.make(/*withUndo=*/true);
        vm.removeApplication("x", vm.appSets().at(1).id);
        // Keeps only A, so the set that the undo would restore is no longer in the list. It is
        // neither added again nor reported as an error.
        vm.setAppSets({vm.appSets().first()}); // the list shrank since
        f.undoManager.undo();
        turnEventLoop();
        QCOMPARE(names(vm.appSets()), QStringList{"A"});
        QVERIFY(!vm.error());
    }

    // The old config of an application is removed and the new one appended. From a, b, saving a
    // gives b, a, and saving a config for "elsewhere" puts that last.
    void saveLaunchConfigReplacesAndMovesToTheEnd() {
        ViewModelFixture f;
        AppSet set = makeSet("S", {"a", "b"});
        set.launchConfigs = {filesFor("a", "/1"), filesFor("b", "/2")};
        f.store({set});
        TrovendaleViewModel& vm = f.make();
        vm.saveLaunchConfig({"a", LaunchAction::urls({"example.com"})}, set.id);
        vm.saveLaunchConfig(filesFor("elsewhere", "/3"), set.id); // not in the set: kept anyway
        const QList<AppLaunchConfig> expected{filesFor("b", "/2"),
                                              {"a", LaunchAction::urls({"example.com"})},
                                              filesFor("elsewhere", "/3")};
        QCOMPARE(vm.appSets().first().launchConfigs, expected);
        QCOMPARE(f.stored().first().launchConfigs, expected);
        // Saving a config registers no undo step, although the view model has a manager here.
        QVERIFY(!f.undoManager.canUndo());
    }

    void withoutAnUndoManagerNothingIsRegistered() {
        ViewModelFixture f;
        f.store({makeSet("A", {"x"})});
        TrovendaleViewModel& vm = f.make(/*withUndo=*/false);
        // The id stays the same through the rename, so it still finds the set for the edits that
        // follow.
        const QUuid id = vm.appSets().first().id;
        vm.renameAppSet(id, "B");
        vm.addApplications(id, {"y"});
        vm.removeApplication("x", id);
        vm.deleteAppSets({0});
        QVERIFY(!f.undoManager.canUndo());
    }
};

// The tests need an event loop for queued work but no windows, so a QCoreApplication is enough.
// The .moc include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSetEditing)
#include "tst_setediting.moc"
