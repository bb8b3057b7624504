/*
 * Drives the list models that sit on TrovendaleViewModel: the model of sets, the catalogue of
 * applications and the filters over it. A test fills the view model, builds a model on it, changes
 * the view model and compares the rows read back through the plain Qt model interface. Persistent
 * indexes and signal spies watch meanwhile, so that a change which ends on the right rows but
 * arrives as a reset still fails. Sets are put in the store before the view model is made, and
 * spies are attached before the edits they count.
 */
#include "ViewModelFixture.h"
#include "state/AppCatalogModel.h"
#include "state/AppFilterModel.h"
#include "state/AppSetListModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {
// Each call makes a new UUID, so two scans that list the same application share only its bundle
// identifier. A model that matched rows by UUID would lose them in the tests below.
AppInfo app(const QString& name, const QString& id) {
    return {QUuid::createUuid(), name, id, AppIcon{}, std::nullopt, std::nullopt};
}

// A row without a value for the role gives an empty string rather than being skipped, so the list
// has as many entries as the model has rows.
QStringList column(const QAbstractItemModel& model, int role = Qt::DisplayRole) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(role).toString();
    return values;
}
} // namespace

class TestListModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every edit arrives as row changes: a persistent index (the selection, an
    // open editor) stays on its set, and no reset is ever sent.
    void setEditsArriveAsRowChanges() {
        ViewModelFixture f;
        const AppSet a = makeSet("A"), b = makeSet("B"), c = makeSet("C");
        f.store({a, b, c});
        TrovendaleViewModel& vm = f.make();
        AppSetListModel model(vm);
        // The tester checks the model's consistency at its signals, and this mode turns a
        // violation into a failure of the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(column(model), QStringList({"A", "B", "C"}));
        // Held through the whole test: row 1 until the deletion, row 0 after it, row 1 again after
        // the undo, and invalid once all sets are gone.
        const QPersistentModelIndex onB = model.index(1);
        // A view reads the row when told of the change: it must be the new one by then.
        QStringList seenOnChange;
        connect(
            &model, &QAbstractItemModel::dataChanged, this,
            [&seenOnChange](const QModelIndex& first) { seenOnChange << first.data().toString(); });

        vm.renameAppSet(b.id, "Bee");
        QCOMPARE(column(model), QStringList({"A", "Bee", "C"}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
        // Argument 2 is the list of changed roles. Qt lets an empty list stand for all roles, but
        // the model has to name the display role here.
        QVERIFY(changes.first().at(2).value<QList<int>>().contains(Qt::DisplayRole));
        // Recorded inside the signal: a model that announced the change before taking the new name
        // would have left "B" here.
        QCOMPARE(seenOnChange, QStringList({"Bee"}));

        // The middle set is read back from the view model because the local b still carries the
        // name "B" and would undo the rename.
        vm.setAppSets({c, vm.appSets().at(1), a}); // reorder
        QCOMPARE(column(model), QStringList({"C", "Bee", "A"}));
        QVERIFY(!moves.isEmpty());
        // A and C change places around it, so the set in the middle keeps its row.
        QCOMPARE(onB.row(), 1);

        // Sets are deleted by position: 0 is "C" after the reorder, and the index on "Bee" slides
        // from row 1 to row 0.
        vm.deleteAppSets({0});
        QCOMPARE(column(model), QStringList({"Bee", "A"}));
        QCOMPARE(onB.row(), 0);
        f.undoManager.undo();
        // The undone rows may come back only once the event loop turns, so the comparison is
        // repeated until it holds or times out.
        QTRY_COMPARE(column(model), QStringList({"C", "Bee", "A"}));
        QCOMPARE(onB.data(AppSetListModel::IdRole).toUuid(), b.id);

        vm.setSelectedApps({"x"});
        vm.createAppSet("D", nullptr);
        QCOMPARE(column(model), QStringList({"C", "Bee", "A", "D"}));
        vm.setAppSets({});
        QCOMPARE(model.rowCount(), 0);
        // A reset could also leave the index invalid; only together with the count of resets below
        // does this show that the rows were removed one way and not the other.
        QVERIFY(!onB.isValid());
        QCOMPARE(resets.size(), 0);
    }

    // An edit in the list goes through the view model into the store, where the surrounding spaces
    // are already gone: " Alpha " is saved as "Alpha".
    void editingANameRenamesTheSet() {
        ViewModelFixture f;
        f.store({makeSet("A"), makeSet("B")});
        TrovendaleViewModel& vm = f.make();
        AppSetListModel model(vm);
        QVERIFY(model.setData(model.index(0), " Alpha "));
        QCOMPARE(f.stored().at(0).name, QStringLiteral("Alpha"));
        // A space and a tab trim to nothing, so the model turns the edit down itself and returns
        // false.
        QVERIFY(!model.setData(model.index(0), " \t"));
        // The second set already has this name. True from setData therefore does not mean that the
        // name was taken; the refusal shows in the view model's error, and the row stays "Alpha".
        QVERIFY(model.setData(model.index(0), "B")); // refused by the rename: an error
        QVERIFY(vm.error());
        QCOMPARE(column(model), QStringList({"Alpha", "B"}));
    }

    // The second scan replaces org.files and gives org.mail a new name and a new UUID. The mail
    // row has to be recognised by its identifier and updated in place.
    void rescansUpdateTheCatalogueByIdentifier() {
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        AppCatalogModel model(vm);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        vm.setInstalledApps({app("Files", "org.files"), app("Mail", "org.mail")});
        const QPersistentModelIndex mail = model.index(1);
        vm.setInstalledApps({app("Editor", "org.editor"), app("Mail 2", "org.mail")});
        QCOMPARE(column(model), QStringList({"Editor", "Mail 2"}));
        // Had the row been removed and inserted afresh, the index would be invalid and its row -1.
        QCOMPARE(mail.row(), 1);
        QCOMPARE(resets.size(), 0);
    }

    // Scattered and bulk changes alike end on the new list, carry persistent
    // indexes along by identifier and never reset the model.
    void catalogueChangesFollowEveryRowByIdentifier_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The end is exclusive and the numbers are padded to four digits, so numbered(0, 400, 3)
        // gives 134 identifiers from app0000 to app0399.
        const auto numbered = [](int from, int to, int step) {
            QStringList ids;
            for (int n = from; n < to; n += step)
                ids << QStringLiteral("app%1").arg(n, 4, 10, QLatin1Char('0'));
            return ids;
        };
        QTest::newRow("a few inserted and removed")
            << QStringList{"b", "c", "d", "f"} << QStringList{"a", "b", "d", "e", "f", "g"};
        // From 200 identifiers to 400: every odd number is new and lands directly after a kept
        // even one, which makes 200 separate insertions.
        QTest::newRow("many inserted between") << numbered(0, 400, 2) << numbered(0, 400, 1);
        QTest::newRow("many removed between") << numbered(0, 400, 1) << numbered(0, 400, 3);
        // Only multiples of six are in both lists: 67 rows stay, 133 go and 67 come.
        QTest::newRow("many inserted and removed") << numbered(0, 400, 2) << numbered(0, 400, 3);
        QTest::newRow("one moved")
            << QStringList{"a", "b", "c", "d"} << QStringList{"a", "d", "b", "c"};
        QStringList reversed = numbered(0, 100, 1);
        std::reverse(reversed.begin(), reversed.end());
        // The 50 even numbers are kept in opposite order while the 50 odd ones are new: app0000
        // goes from row 0 to row 99.
        QTest::newRow("reversed, some new") << numbered(0, 100, 2) << reversed;
        QTest::newRow("all gone") << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("a key twice") << QStringList{"a", "b"} << QStringList{"b", "a", "b"};
        QTest::newRow("a key twice before")
            << QStringList{"a", "b", "a"} << QStringList{"c", "a", "b"};
    }
    void catalogueChangesFollowEveryRowByIdentifier() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // The suffix goes on the name only. With " 2" on the second scan every kept row changes
        // its text too, so a model that kept the row but not the new data is caught.
        const auto apps = [](const QStringList& ids, const QString& suffix) {
            QList<AppInfo> list;
            for (const QString& id : ids)
                list << app(id + suffix, id);
            return list;
        };
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        AppCatalogModel model(vm);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        vm.setInstalledApps(apps(before, {}));
        QList<QPersistentModelIndex> held;
        // Taken between the two scans, one index for each old row, in the order of before.
        for (int row = 0; row < model.rowCount(); ++row)
            held << model.index(row);
        vm.setInstalledApps(apps(after, QStringLiteral(" 2")));
        QCOMPARE(column(model, AppCatalogModel::BundleIdRole), after);
        QCOMPARE(column(model), [&] {
            QStringList names;
            for (const QString& id : after)
                names << id + QStringLiteral(" 2");
            return names;
        }());
        // Rows of a key given twice cannot be followed by it.
        if (QSet<QString>(after.begin(), after.end()).size() == after.size() &&
            QSet<QString>(before.begin(), before.end()).size() == before.size()) {
            // In the first data row "c" must become invalid, while "d" moves from row 2 to row 2
            // of the new list and "f" from row 3 to row 4.
            for (int row = 0; row < before.size(); ++row) {
                const bool kept = after.contains(before.at(row));
                QCOMPARE(held.at(row).isValid(), kept);
                if (kept)
                    QCOMPARE(held.at(row).data(AppCatalogModel::BundleIdRole).toString(),
                             before.at(row));
            }
        }
        QCOMPARE(resets.size(), 0);
    }

    // Mail is selected and Text Editor excluded in each row. Exclusion affects only the available
    // section: Text Editor still appears under all.
    void filterSections_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("available");
        QTest::newRow("nothing typed") << "" << QStringList{"Files", "Mail", "Text Editor", "Web"}
                                       << QStringList{"Mail"} << QStringList{"Files", "Web"};
        QTest::newRow("name in any case")
            << "EDIT" << QStringList{"Text Editor"} << QStringList{} << QStringList{};
        // The word occurs in the identifiers of Files and Mail but in neither name, so it is the
        // identifier that matches.
        QTest::newRow("bundle identifier") << "gnome" << QStringList{"Files", "Mail"}
                                           << QStringList{"Mail"} << QStringList{"Files"};
        QTest::newRow("untrimmed")
            << "Text " << QStringList{"Text Editor"} << QStringList{} << QStringList{};
        // The search text is used with its space: "Text " is found inside "Text Editor", but
        // nothing follows "Mail" in its name.
        QTest::newRow("trailing space matches no name")
            << "Mail " << QStringList{} << QStringList{} << QStringList{};
    }
    void filterSections() {
        QFETCH(QString, search);
        QFETCH(QStringList, all);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, available);
        ViewModelFixture f;
        TrovendaleViewModel& vm = f.make();
        vm.setInstalledApps({app("Files", "org.gnome.Nautilus"), app("Mail", "org.gnome.Evolution"),
                             app("Text Editor", "org.kde.kate"), app("Web", "firefox")});
        AppCatalogModel catalog(vm);
        AppFilterModel allModel(AppFilterModel::Section::all);
        AppFilterModel selectedModel(AppFilterModel::Section::selected);
        AppFilterModel availableModel(AppFilterModel::Section::available);
        // Each filter gets its own selection, exclusions and search text; none of them reads these
        // from the view model or from another filter.
        for (AppFilterModel* model : {&allModel, &selectedModel, &availableModel}) {
            model->setSourceModel(&catalog);
            model->setSelectedApps({"org.gnome.Evolution"});
            model->setExcludedApps({"org.kde.kate"});
            model->setSearchText(search);
        }
        QAbstractItemModelTester tester(&availableModel,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(column(allModel), all);
        QCOMPARE(column(selectedModel), selected);
        QCOMPARE(column(availableModel), available);
        // Toggling moves an application between the sections.
        availableModel.setSelectedApps({});
        // Both filters have to be told, since neither learns of the change from the other.
        selectedModel.setSelectedApps({});
        QVERIFY(selectedModel.rowCount() == 0);
        // With nothing selected only the excluded Text Editor is held back: 4 - 1 = 3 rows with no
        // search, 1 - 1 = 0 for "EDIT", 2 - 0 = 2 for "gnome".
        QCOMPARE(availableModel.rowCount(), int(all.size() - all.count("Text Editor")));
    }
};

// The main function creates a QCoreApplication, which gives the tests an event loop without a
// display. The moc file is included after it because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestListModels)
#include "tst_listmodels.moc"
