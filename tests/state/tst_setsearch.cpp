// The sets as the desktop's search finds and shows them.
#include "EnglishPlurals.h"
#include "ViewModelFixture.h"
#include "state/SetSearch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Keeps the order of the results, so comparing the lists checks the ranking as well as the
// matches.
QStringList idsOf(const QList<DesktopSearch::Found>& found) {
    QStringList ids;
    for (const DesktopSearch::Found& one : found)
        ids.append(one.id);
    return ids;
}

// The search hands out and takes back ids in this form; with braces the comparisons below would
// fail.
QString idOf(const AppSet& set) {
    return set.id.toString(QUuid::WithoutBraces);
}

// False when the file can't be opened or the write falls short. WriteOnly empties an existing file
// first, so a second call on a path replaces its content.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The icon comes from the entry file's path, which need not exist: the "unreadable" row passes one
// that was never written.
AppInfo installed(const QString& bundleId, const QString& entryPath) {
    return {QUuid::createUuid(),         bundleId,     bundleId,
            AppIcon::forFile(entryPath), std::nullopt, std::nullopt};
}
} // namespace

class TestSetSearch : public QObject {
    Q_OBJECT

    // What the search asked the window to do.
    struct Asked {
        QList<AppSet> launched;
        QList<std::optional<AppSet>> shown;
        // Both callbacks hold a pointer to this object, so it must outlive the search that gets
        // them and must not be moved. The tests declare it before the search, which is therefore
        // destroyed first.
        SetSearch::Actions actions() {
            return {[this](const AppSet& set) { launched.append(set); },
                    [this](const std::optional<AppSet>& set) { shown.append(set); }};
        }
    };

private Q_SLOTS:
    // The descriptions compared below, "1 application" and "2 applications", need the plural forms
    // loaded before any test runs.
    void initTestCase() { QVERIFY(EnglishPlurals::install()); }

    void matchingRule_data() {
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("relevance"); // 0: no match

        QTest::newRow("the whole name, any case")
            << QStringList{"WORK", "apps"} << "Work Apps" << 1.0;
        // The first term only occurs later in the name; it is enough that one of the terms, here
        // "wor", begins it.
        QTest::newRow("a term begins it") << QStringList{"apps", "wor"} << "Work Apps" << 0.8;
        QTest::newRow("inside a word") << QStringList{"ps"} << "Work Apps" << 0.6;
        // "work" alone would give 0.8, but "play" is missing, and one missing term rules the name
        // out.
        QTest::newRow("every term must be there")
            << QStringList{"work", "play"} << "Work Apps" << 0.0;
        QTest::newRow("no terms find nothing") << QStringList{} << "Work Apps" << 0.0;
        // Upper and lower case must be matched by Unicode rules; folding only A to Z would miss
        // this name.
        QTest::newRow("beyond ASCII") << QStringList{"ÉTÉ"} << "été 2026" << 0.8;
        // A term may hold a space and run across two words: "k a" is found in the middle of "Work
        // Apps".
        QTest::newRow("terms are not words of the name")
            << QStringList{"k a"} << "Work Apps" << 0.6;
    }

    void matchingRule() {
        QFETCH(QStringList, terms);
        QFETCH(QString, name);
        QFETCH(double, relevance);
        // No match comes back as an empty optional and is compared as 0.0, so this check can't
        // tell it from a returned relevance of 0.
        QCOMPARE(SetSearch::relevance(terms, name).value_or(0.0), relevance);
    }

    // The exact name first, then names that begin with a term, then the
    // rest, each in the list's order; a narrower search keeps only those of
    // the earlier results that are still there and still match.
    void findsBestFirstAndNarrows() {
        ViewModelFixture f;
        // For "work" these give one exact name (Work), one that begins with it (Workshop), two
        // that contain it (Apps for Work, Homework) and one without it (Play). The stored order
        // differs from the ranked one, so unsorted results would fail.
        const AppSet forWork = makeSet("Apps for Work"), work = makeSet("Work"),
                     homework = makeSet("Homework"), play = makeSet("Play"),
                     workshop = makeSet("Workshop");
        f.store({forWork, work, homework, play, workshop});
        TrovendaleViewModel& vm = f.make();
        Asked asked;
        SetSearch search(vm, asked.actions());

        const QList<DesktopSearch::Found> found = search.find({"work"});
        QCOMPARE(idsOf(found),
                 QStringList({idOf(work), idOf(workshop), idOf(forWork), idOf(homework)}));
        QCOMPARE(found.first().relevance, 1.0);
        QCOMPARE(search.find({"nothing"}), QList<DesktopSearch::Found>());

        // Its id stays in the earlier results copied below, which makes it a result that is no
        // longer there.
        vm.deleteAppSets({vm.positionOf(forWork.id)});
        QStringList previous = idsOf(found);
        // One string that is no id and one valid id that no stored set has: both must be dropped
        // without disturbing the rest.
        previous << "not-an-id" << idOf(makeSet("Homework never stored"));
        // Every remaining name contains "o", so only the deleted set and the two foreign ids fall
        // out.
        QCOMPARE(idsOf(search.narrow(previous, {"work", "o"})),
                 QStringList({idOf(work), idOf(workshop), idOf(homework)}));
        QCOMPARE(idsOf(search.narrow(previous, {"work", "home"})), QStringList({idOf(homework)}));
    }

    // Each set shows its name, how many applications it holds and the icon
    // of its first application: a theme name, or a file that is there; the
    // generic icon otherwise, the program's own for an empty set. Icons are
    // read once, and again after the catalogue changed.
    void describesWithTheFirstApplicationsIcon() {
        QTemporaryDir dir;
        const QString picture = dir.filePath("picture.png");
        // The bytes are no image: an icon file only has to exist, not to be readable as a picture.
        QVERIFY(writeFile(picture, "not really a picture"));
        // Writes a minimal desktop entry and returns its path. An empty icon line leaves the Icon
        // key out altogether.
        const auto entry = [&dir](const QString& name, const QByteArray& iconLine) {
            const QString path = dir.filePath(name + ".desktop");
            writeFile(path, "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                                "\nExec=true\n" + iconLine);
            return path;
        };
        const QString themed = entry("themed", "Icon=accessories-text-editor\n");
        const QList<AppInfo> catalogue = {
            installed("themed", themed),
            installed("file", entry("file", "Icon=" + picture.toUtf8() + "\n")),
            installed("missing",
                      entry("missing", "Icon=" + dir.filePath("gone.png").toUtf8() + "\n")),
            installed("plain", entry("plain", "")),
            installed("unreadable", dir.filePath("no-such.desktop"))};

        ViewModelFixture f;
        // "missing" and "elsewhere" have "themed", which has a good icon, in second place. They
        // must still show the generic icon, since only the first application counts and later ones
        // are no fallback.
        const AppSet two = makeSet("Two", {"themed", "plain"}), file = makeSet("File", {"file"}),
                     missing = makeSet("Missing", {"missing", "themed"}),
                     plain = makeSet("Plain", {"plain"}),
                     unreadable = makeSet("Unreadable", {"unreadable"}),
                     elsewhere = makeSet("Elsewhere", {"not.installed.Here", "themed"}),
                     empty = makeSet("Empty", {});
        f.store({two, file, missing, plain, unreadable, elsewhere, empty});
        TrovendaleViewModel& vm = f.make();
        vm.setInstalledApps(catalogue);
        Asked asked;
        SetSearch search(vm, asked.actions());

        // Dereferences the result unchecked, so it is only for sets that are stored.
        const auto icon = [&search](const AppSet& set) { return search.describe(idOf(set))->icon; };
        const std::optional<DesktopSearch::Result> result = search.describe(idOf(two));
        QVERIFY(result);
        QCOMPARE(result->id, idOf(two));
        QCOMPARE(result->name, "Two");
        QCOMPARE(result->description, "2 applications");
        QCOMPARE(result->icon, "accessories-text-editor");
        QCOMPARE(search.describe(idOf(file))->description, "1 application");
        QCOMPARE(search.describe(idOf(empty))->description, "0 applications");
        QCOMPARE(icon(file), picture);
        QCOMPARE(icon(missing), SetSearch::genericIcon);
        QCOMPARE(icon(plain), SetSearch::genericIcon);
        QCOMPARE(icon(unreadable), SetSearch::genericIcon);
        QCOMPARE(icon(elsewhere), SetSearch::genericIcon);
        QCOMPARE(icon(empty), SetSearch::programIcon);
        QCOMPARE(search.describe("not-an-id"), std::nullopt);

        // Same path, new icon: the next check still sees the old name because the icon was already
        // read. Setting the catalogue again, even with equal content, makes the search read the
        // file anew and find "x".
        QVERIFY(
            writeFile(themed, "[Desktop Entry]\nType=Application\nName=T\nExec=true\nIcon=x\n"));
        QCOMPARE(icon(two), "accessories-text-editor");
        vm.setInstalledApps(catalogue);
        QCOMPARE(icon(two), "x");
    }

    // Launching and showing hand the set as it is stored now to the window.
    void launchesAndShowsTheSet() {
        ViewModelFixture f;
        const AppSet work = makeSet("Work");
        f.store({work});
        TrovendaleViewModel& vm = f.make();
        Asked asked;
        SetSearch search(vm, asked.actions());
        // The local copy keeps the name "Work", so getting "Work Apps" below shows that the set
        // was looked up by its id at launch.
        vm.renameAppSet(work.id, "Work Apps");

        QVERIFY(search.launch(idOf(work)));
        QCOMPARE(asked.launched.size(), 1);
        QCOMPARE(asked.launched.first().name, "Work Apps");
        // An id without a stored set makes launch return false and leaves the window's callback
        // uncalled, so the count stays at 1.
        QVERIFY(!search.launch("not-an-id"));
        QVERIFY(!search.launch(idOf(makeSet("Never stored"))));
        QCOMPARE(asked.launched.size(), 1);

        search.show(idOf(work));
        // Unlike launch, show passes a request without a set on to the window, as an empty
        // optional.
        search.show(QString());
        QCOMPARE(asked.shown.size(), 2);
        QCOMPARE(asked.shown.at(0)->id, work.id);
        QCOMPARE(asked.shown.at(1), std::nullopt);
    }
};

// Runs with a QCoreApplication only, so no display is needed. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSetSearch)
#include "tst_setsearch.moc"
