/*
 * Checks what happens when sets from elsewhere are imported into the view model's list: which
 * names they get, which contents they keep, and that the import is undone as one step. The sets
 * are handed to importAppSets() directly, so no file is read. Each test stores the existing sets
 * before make() and then compares the returned sets, the list or the store with what is expected.
 * Undo and redo queue their work, so the event loop has to turn before their result is checked.
 */
#include "SetNames.h"
#include "ViewModelFixture.h"

#include <QTest>

namespace {
// Lets next-turn tasks run.
void turnEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
} // namespace

// Sets that come from files: they join the list as new sets.
class TestSetImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A free name is kept as it is, even with a number at its end. A taken one goes through the
    // copy rule, and sets named earlier in the same import count as existing.
    void namesAreKeptWhereFree_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("free") << QStringList{"Home"} << QStringList{"Work"} << QStringList{"Work"};
        QTest::newRow("a free name ending in a number")
            << QStringList{"Sprint"} << QStringList{"Sprint 12"} << QStringList{"Sprint 12"};
        QTest::newRow("taken: the copy name")
            << QStringList{"Work"} << QStringList{"Work"} << QStringList{"Work 2"};
        QTest::newRow("taken, with a number")
            << QStringList{"Sprint", "Sprint 12"} << QStringList{"Sprint 12"}
            << QStringList{"Sprint 13"};
        QTest::newRow("trimmed before the check")
            << QStringList{"Work"} << QStringList{"  Work\t"} << QStringList{"Work 2"};
        QTest::newRow("case counts")
            << QStringList{"Work"} << QStringList{"work"} << QStringList{"work"};
        QTest::newRow("twice in one import") << QStringList{} << QStringList{"Work", "Work", "Work"}
                                             << QStringList{"Work", "Work 2", "Work 3"};
        // Names that come in after a copy was named still count for the next copy.
        QTest::newRow("a later name counts for later copies")
            << QStringList{"Work"} << QStringList{"Work", "Workshop 7", "Work", "Work 9 3", "Work"}
            << QStringList{"Work 2", "Workshop 7", "Work 8", "Work 9 3", "Work 9"};
        // "Set 1" is taken but its base "Set" is free, so it becomes "Set". From then on the base
        // is taken and the highest number is 10, so the others get 11, 12 and 13.
        QTest::newRow("copies of copies")
            << QStringList{"Set 1", "Set 10"} << QStringList{"Set 1", "Set 10", "Set", "Set 10"}
            << QStringList{"Set", "Set 11", "Set 12", "Set 13"};
    }
    void namesAreKeptWhereFree() {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, expected);
        ViewModelFixture f;
        QList<AppSet> stored;
        for (const QString& name : existing)
            stored.append(makeSet(name));
        f.store(stored);
        TrovendaleViewModel& vm = f.make();
        QList<AppSet> incoming;
        for (const QString& name : imported)
            incoming.append(makeSet(name));
        QCOMPARE(names(vm.importAppSets(incoming, nullptr)), expected);
        // Imported sets are appended in their given order, and the names of existing sets never
        // change.
        QCOMPARE(names(vm.appSets()), existing + expected);
        QCOMPARE(f.stored(), vm.appSets());
        QVERIFY(!vm.error());
    }

    void everythingButIdAndNameIsKept() {
        ViewModelFixture f;
        // x appears twice here and has two configs below, which editing in the application would
        // not produce. The import keeps the first of each.
        AppSet original = makeSet("Work", {"x", "y", "x"});
        original.launchOrder = AppSet::LaunchOrder::manual;
        original.lastLaunchDate = FakeClock::defaultStart().addDays(1);
        original.isExpanded = true;
        original.launchConfigs = {{"x", LaunchAction::files({"/home/me/notes.txt", "/srv"})},
                                  {"y", LaunchAction::urls({"https://example.org"})},
                                  {"x", LaunchAction::files({"/other"})}};
        f.store({original});
        TrovendaleViewModel& vm = f.make();
        // The original is still in the list under the same id and name, so the import has to give
        // the copy new ones.
        const QList<AppSet> imported = vm.importAppSets({original}, nullptr);
        QCOMPARE(imported.size(), 1);
        const AppSet& copy = imported.first();
        QVERIFY(copy.id != original.id && !copy.id.isNull());
        QCOMPARE(copy.name, QStringLiteral("Work 2"));
        // What a file holds beyond the editing rules is made to keep them.
        QCOMPARE(copy.applications, QStringList({"x", "y"}));
        QCOMPARE(copy.launchConfigs, original.launchConfigs.mid(0, 2));
        // Unlike a duplicate, an imported set keeps its launch order, last launch date, expanded
        // flag and creation date.
        QCOMPARE(copy.launchOrder, original.launchOrder);
        QCOMPARE(copy.lastLaunchDate, original.lastLaunchDate);
        QCOMPARE(copy.isExpanded, original.isExpanded);
        QCOMPARE(copy.creationDate, original.creationDate);
        QCOMPARE(vm.appSets().last(), copy);
    }

    void anEmptyNameAddsNothing() {
        ViewModelFixture f;
        f.store({makeSet("Home")});
        TrovendaleViewModel& vm = f.make();
        // One bad name refuses the whole import. "Work" would be fine by itself, but the second
        // name is empty once trimmed, so neither set is added.
        QVERIFY(vm.importAppSets({makeSet("Work"), makeSet(" \t")}, nullptr).isEmpty());
        QCOMPARE(*vm.error(), TrovendaleError::emptyName());
        QCOMPARE(names(f.stored()), QStringList{"Home"});
    }

    void undoRemovesEveryImportedSetAndRedoBringsThemBack() {
        ViewModelFixture f;
        f.store({makeSet("Home")});
        TrovendaleViewModel& vm = f.make();
        // Both sets form a single undo step, so one undo removes them together.
        vm.importAppSets({makeSet("Work"), makeSet("Play")}, &f.undoManager);
        QCOMPARE(f.undoManager.undoMenuItemTitle(), QStringLiteral("Undo Import Sets"));
        const QList<AppSet> after = vm.appSets();
        f.undoManager.undo();
        turnEventLoop();
        QCOMPARE(names(vm.appSets()), QStringList{"Home"});
        QCOMPARE(names(f.stored()), QStringList{"Home"});
        f.undoManager.redo();
        turnEventLoop();
        // The redo brings back the sets in the same places and with the same contents as after the
        // import.
        QCOMPARE(vm.appSets(), after);
    }
};

// Queued undo work needs an event loop but no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSetImport)
#include "tst_setimport.moc"
