#include "ViewModelFixture.h"
#include "platform/MenuEntries.h"

#include <QTest>

namespace {

// Keeps the entries it is given, as the folder would hold them.
class FolderOfEntries final : public MenuEntries {
public:
    // Holds the latest list only, as each call brings the complete set of entries and replaces the
    // one before.
    QList<Set> entries;
    int reconciled = 0;
    QString reconcile(const QList<Set>& sets) override {
        entries = sets;
        // The count tells "not called" from "called again with the same list".
        ++reconciled;
        return {};
    }
};

QStringList namesOf(const QList<MenuEntries::Set>& entries) {
    QStringList names;
    for (const auto& entry : entries)
        names.append(entry.name);
    return names;
}

// Two passes, so that work queued during the first still gets its turn.
void turnEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// The sets' menu entries follow every saved change, undo and redo included.
class TestMenuEntrySync : public QObject {
    Q_OBJECT

private:
    struct Fixture : ViewModelFixture {
        FolderOfEntries folder;
        TrovendaleViewModel& makeWith(const QList<AppSet>& sets) {
            store(sets);
            ViewModelServices s = services(true);
            s.menuEntries = &folder;
            viewModel = std::make_unique<TrovendaleViewModel>(s);
            return *viewModel;
        }
    };

    static AppSet inMenu(const QString& name) {
        AppSet set = makeSet(name);
        set.arrangement.inApplicationsMenu = true;
        return set;
    }

private Q_SLOTS:
    void renameDeleteAndUndoKeepTheEntriesTrue() {
        Fixture f;
        TrovendaleViewModel& vm = f.makeWith({inMenu("Work"), makeSet("Home"), inMenu("Play")});
        vm.syncMenuEntries(); // as the window does at its start
        // Home is not marked for the menu and is left out; the others keep their order.
        QCOMPARE(namesOf(f.folder.entries), (QStringList{"Work", "Play"}));

        vm.renameAppSet(vm.appSets().first().id, "Office");
        QCOMPARE(namesOf(f.folder.entries), (QStringList{"Office", "Play"}));

        // Positions count all sets, not just those with an entry: 2 is Play because Home holds 1.
        vm.deleteAppSets({2});
        QCOMPARE(namesOf(f.folder.entries), QStringList{"Office"});
        f.undoManager.undo();
        turnEventLoop();
        QCOMPARE(namesOf(f.folder.entries), (QStringList{"Office", "Play"}));

        // A copy with one flag changed, so the rest of the arrangement is saved as it was. The set
        // itself stays; only its entry goes.
        SetArrangement off = vm.appSets().first().arrangement;
        off.inApplicationsMenu = false;
        vm.saveArrangement(vm.appSets().first().id, off);
        QCOMPARE(namesOf(f.folder.entries), QStringList{"Play"});
    }

    void aFailedSaveLeavesTheEntriesAlone() {
        Fixture f;
        TrovendaleViewModel& vm = f.makeWith({inMenu("Work")});
        vm.syncMenuEntries();
        // Read after the first sync, which has already counted once.
        const int before = f.folder.reconciled;
        // From here on nothing can be saved, so the folder must keep "Work", the name still in the
        // store.
        f.settings.setFailWrites(true);
        vm.renameAppSet(vm.appSets().first().id, "Office");
        QCOMPARE(f.folder.reconciled, before);
        QCOMPARE(namesOf(f.folder.entries), QStringList{"Work"});
    }
};

QTEST_GUILESS_MAIN(TestMenuEntrySync)
#include "tst_menuentrysync.moc"
