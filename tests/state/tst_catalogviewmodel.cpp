// The view model's catalogue: the cache at start-up, the hourly refresh, and
// the rescan one second after each folder change, with a fake catalogue source
// and watcher in virtual time.

#include "ViewModelFixture.h"
#include "catalog/CatalogSource.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/FolderWatcher.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

AppInfo app(const QString& name, const QString& id) {
    const QString path = QStringLiteral("/usr/share/applications/%1.desktop").arg(id);
    return {QUuid::createUuid(),       name,        id, AppIcon::forFile(path),
            QUrl::fromLocalFile(path), std::nullopt};
}

QStringList namesOf(const QList<AppInfo>& apps) {
    QStringList names;
    for (const AppInfo& info : apps)
        names.append(info.name);
    return names;
}

// Scans run on a worker thread: the counts are atomic, and a test can hold a
// scan in the middle until it lets it go.
class FakeCatalog final : public CatalogSource {
public:
    QList<AppInfo> scanInstalledApps() override {
        std::unique_lock lock(mutex);
        const QList<AppInfo> found = apps; // what the folders held when the scan began
        ++started;
        released.wait(lock, [this] { return !held; });
        ++scans;
        return found;
    }
    void hold() {
        const std::lock_guard lock(mutex);
        held = true;
    }
    void release() {
        {
            const std::lock_guard lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    QList<AppInfo> installedApps(const QStringList& bundleIds) override {
        const std::lock_guard lock(mutex);
        QList<AppInfo> found;
        for (const AppInfo& info : std::as_const(apps)) {
            if (bundleIds.contains(info.bundleIdentifier))
                found.append(info);
        }
        return found;
    }
    QStringList watchedFolders() const override {
        return {QStringLiteral("/apps/one"), QStringLiteral("/apps/two")};
    }

    QList<AppInfo> apps{app("zoom", "zoom"), app("Adobe", "adobe"), app("calendar", "calendar")};
    std::atomic<int> started = 0;
    std::atomic<int> scans = 0;

private:
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};

class FakeWatcherFactory final : public FolderWatcherFactory {
public:
    class Watcher final : public FolderWatcher {
    public:
        explicit Watcher(int& alive) : m_alive(alive) { ++m_alive; }
        ~Watcher() override { --m_alive; }

    private:
        int& m_alive;
    };

    std::unique_ptr<FolderWatcher> watch(const QStringList& folders,
                                         std::function<void()> onChange) override {
        watched = folders;
        change = std::move(onChange);
        return std::make_unique<Watcher>(alive);
    }

    QStringList watched;
    std::function<void()> change;
    int alive = 0;
};

struct CatalogFixture : ViewModelFixture {
    FakeCatalog catalog;
    FakeWatcherFactory watchers;

    // The view model, and a scan it may still be running, go before the catalogue.
    ~CatalogFixture() { viewModel.reset(); }

    TrovendaleViewModel& start(bool refresh = true) {
        ViewModelServices s = services();
        s.catalog = &catalog;
        s.watcherFactory = &watchers;
        s.refreshCatalogAtStartUp = refresh;
        viewModel = std::make_unique<TrovendaleViewModel>(s);
        return *viewModel;
    }
    // Runs what is due and waits for the scans on the worker thread to be
    // applied and their cache written.
    void settle() {
        clock.runUntilIdle();
        if (viewModel) {
            QTRY_VERIFY(!viewModel->isLoading());
            QCoro::waitFor(viewModel->catalogueCacheWritten());
        }
        clock.runUntilIdle();
    }
    double nowSeconds() const { return clock.now().toMSecsSinceEpoch() / 1000.0; }
    void stampCache(double ageSeconds) {
        settings.setValue(SettingsKeys::appsLastUpdateTime, nowSeconds() - ageSeconds);
    }
    void cache(const QList<AppInfo>& apps) {
        settings.setValue(SettingsKeys::cachedInstalledApps,
                          JsonText::write(RecordJson::encode(apps)));
    }
};

} // namespace

class TestCatalogViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpRefreshByAge_data() {
        QTest::addColumn<std::optional<double>>("age");
        QTest::addColumn<bool>("scans");
        QTest::newRow("10 minutes old") << std::optional<double>(600) << false;
        QTest::newRow("just under an hour") << std::optional<double>(3599.999) << false;
        QTest::newRow("exactly an hour") << std::optional<double>(3600) << true;
        QTest::newRow("older") << std::optional<double>(86400) << true;
        QTest::newRow("never stamped") << std::optional<double>() << true;
        QTest::newRow("stamped in the future") << std::optional<double>(-3600) << false;
    }
    void startUpRefreshByAge() {
        QFETCH(std::optional<double>, age);
        QFETCH(bool, scans);
        CatalogFixture f;
        f.clock.setNow(f.clock.now().addMSecs(123)); // not on a whole second
        const QList<AppInfo> cached{app("Cached", "cached")};
        f.cache(cached);
        if (age)
            f.stampCache(*age);

        TrovendaleViewModel& vm = f.start();
        QCOMPARE(vm.installedApps(), cached); // shown at once, before any scan
        QSignalSpy loading(&vm, &TrovendaleViewModel::isLoadingChanged);
        QList<bool> loadingValues;
        connect(&vm, &TrovendaleViewModel::isLoadingChanged, &vm,
                [&] { loadingValues.append(vm.isLoading()); });
        f.settle();

        QCOMPARE(f.catalog.scans, scans ? 1 : 0);
        if (!scans) {
            QCOMPARE(vm.installedApps(), cached);
            QCOMPARE(loading.count(), 0);
            return;
        }
        QCOMPARE(loadingValues, (QList<bool>{true, false}));
        QVERIFY(!vm.isLoading());
        QCOMPARE(namesOf(vm.installedApps()), (QStringList{"Adobe", "calendar", "zoom"}));
        QCOMPARE(f.settings.data(SettingsKeys::cachedInstalledApps),
                 JsonText::write(RecordJson::encode(vm.installedApps())));
        QCOMPARE(f.settings.doubleValue(SettingsKeys::appsLastUpdateTime), f.nowSeconds());
    }

    void cacheReadBackAtTheNextStart() {
        CatalogFixture f;
        f.start();
        f.settle();
        const QList<AppInfo> scanned = f.viewModel->installedApps();
        f.viewModel.reset();
        f.clock.advance(10min);

        TrovendaleViewModel& vm = f.start();
        f.settle();
        QCOMPARE(f.catalog.scans, 1);
        QCOMPARE(vm.installedApps(), scanned); // the icon comes back from the location
    }

    void unreadableCacheIsRescannedWhateverItsAge_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("not JSON") << QVariant(QByteArray("[{\"id\":"));
        QTest::newRow("wrong shape") << QVariant(QByteArray("{\"apps\":[]}"));
        QTest::newRow("record without a name") << QVariant(QByteArray(
            "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"bundleIdentifier\":\"a\"}]"));
        QTest::newRow("not data") << QVariant(42);
        QTest::newRow("missing") << QVariant();
    }
    void unreadableCacheIsRescannedWhateverItsAge() {
        QFETCH(QVariant, stored);
        CatalogFixture f;
        if (stored.isValid())
            f.settings.setValue(SettingsKeys::cachedInstalledApps, stored);
        f.stampCache(60);
        TrovendaleViewModel& vm = f.start();
        QVERIFY(vm.installedApps().isEmpty()); // nothing shown from it
        f.settle();
        QCOMPARE(f.catalog.scans, 1);
        QCOMPARE(namesOf(vm.installedApps()), (QStringList{"Adobe", "calendar", "zoom"}));
        QCOMPARE(f.settings.data(SettingsKeys::cachedInstalledApps),
                 JsonText::write(RecordJson::encode(vm.installedApps())));
        QVERIFY(!vm.error());
    }

    void emptyScanIsCachedAndStamped() {
        CatalogFixture f;
        f.catalog.apps.clear();
        f.cache({app("Gone", "gone")});
        TrovendaleViewModel& vm = f.start();
        f.settle();
        QVERIFY(vm.installedApps().isEmpty());
        QCOMPARE(f.settings.data(SettingsKeys::cachedInstalledApps), QByteArray("[]"));
        QCOMPARE(f.settings.doubleValue(SettingsKeys::appsLastUpdateTime), f.nowSeconds());
    }

    // A command that never shows the catalogue does not decode the cache; one
    // that loads it later finds the cache as the window would.
    void cacheReadAtTheFirstLoadWhenNotAtStart() {
        CatalogFixture f;
        const QList<AppInfo> cached{app("Cached", "cached")};
        f.cache(cached);
        f.stampCache(60);
        ViewModelServices s = f.services();
        s.catalog = &f.catalog;
        s.refreshCatalogAtStartUp = false;
        s.readCatalogueCacheAtStart = false;
        f.viewModel = std::make_unique<TrovendaleViewModel>(s);
        QVERIFY(f.viewModel->installedApps().isEmpty());
        QCoro::waitFor(f.viewModel->loadInstalledApps());
        QCOMPARE(f.viewModel->installedApps(), cached);
        QCOMPARE(f.catalog.scans, 0); // the cache is fresh
    }

    void noRefreshWhenNotAsked() {
        CatalogFixture f;
        f.start(false);
        f.settle();
        QCOMPARE(f.catalog.scans, 0);
    }

    void rescanOneSecondAfterEachFolderChange() {
        CatalogFixture f;
        f.cache({app("Cached", "cached")});
        f.stampCache(60); // fresh: only the folder change makes it scan
        TrovendaleViewModel& vm = f.start();
        f.settle();
        QCOMPARE(f.watchers.watched, f.catalog.watchedFolders());
        QCOMPARE(f.catalog.scans, 0);

        f.catalog.apps.append(app("Banana", "banana"));
        f.watchers.change();
        QCOMPARE(f.catalog.scans, 0); // the handler only starts the task, on the next turn
        QCoreApplication::processEvents();
        f.clock.advance(999ms);
        QCOMPARE(f.catalog.scans, 0);
        QVERIFY(f.settings.contains(SettingsKeys::appsLastUpdateTime));
        f.clock.advance(1ms);
        QTRY_COMPARE(f.catalog.scans, 1);
        f.settle();
        QCOMPARE(namesOf(vm.installedApps()), (QStringList{"Adobe", "Banana", "calendar", "zoom"}));
        QCOMPARE(f.settings.doubleValue(SettingsKeys::appsLastUpdateTime), f.nowSeconds());

        // Quick changes wait out one delay together: one rescan, a second after the first.
        for (int i = 0; i < 3; ++i) {
            f.watchers.change();
            QCoreApplication::processEvents();
            f.clock.advance(100ms);
        }
        QCOMPARE(f.catalog.scans, 1);
        f.clock.advance(700ms);
        QTRY_COMPARE(f.catalog.scans, 2);
        f.settle();
        QCOMPARE(f.catalog.scans, 2);
        QCOMPARE(f.clock.requestedSleeps(), QList<std::chrono::nanoseconds>(2, 1s));
    }

    // The scan runs on a worker thread: the event loop turns meanwhile, and every
    // request that comes while it runs is served by the one scan that waits for it.
    void scansRunBesideTheEventLoopAndCoalesce() {
        CatalogFixture f;
        f.cache({app("Cached", "cached")});
        f.stampCache(60); // fresh: no scan at start-up
        TrovendaleViewModel& vm = f.start();
        f.settle();
        QCOMPARE(f.catalog.started, 0);
        f.catalog.hold();
        f.watchers.change();
        QCoreApplication::processEvents();
        f.clock.advance(1s);
        QTRY_COMPARE(f.catalog.started, 1);
        QVERIFY(vm.isLoading());
        bool turned = false;
        QTimer::singleShot(0, &vm, [&turned] { turned = true; });
        QTRY_VERIFY(turned); // the main thread is not held by the scan

        // A package install: a hundred entries written while the scan runs.
        f.catalog.apps.clear(); // seen by the next scan only
        for (int i = 0; i < 100; ++i) {
            f.watchers.change();
            QCoreApplication::processEvents();
        }
        f.clock.advance(1s);
        for (int i = 0; i < 100; ++i) // and direct requests join the waiting scan as well
            vm.loadInstalledApps();
        QCOMPARE(f.catalog.started, 1);
        f.catalog.release();
        f.settle();
        QCOMPARE(f.catalog.scans, 2);
        QVERIFY(vm.installedApps().isEmpty()); // the final catalogue
        QVERIFY(!vm.isLoading());
    }

    // Without a cache the catalogue is empty until the first scan ends: the
    // applications asked for by ID are read from their entries meanwhile, and
    // from the catalogue once it is known.
    void appsAmongIdsWhileTheFirstScanRuns() {
        CatalogFixture f;
        f.catalog.hold();
        TrovendaleViewModel& vm = f.start();
        f.clock.runUntilIdle();
        QTRY_COMPARE(f.catalog.started, 1);
        QVERIFY(vm.isLoading());
        QVERIFY(vm.installedApps().isEmpty());
        QCOMPARE(namesOf(vm.installedAppsAmong({"adobe", "not.installed"})),
                 (QStringList{"Adobe"}));
        f.catalog.release();
        f.settle();
        f.catalog.apps.clear(); // no longer asked: the catalogue answers
        QCOMPARE(namesOf(vm.installedAppsAmong({"adobe"})), (QStringList{"Adobe"}));
    }

    void watcherLivesAsLongAsTheViewModel() {
        CatalogFixture f;
        f.cache({app("Cached", "cached")});
        f.stampCache(60);
        f.start();
        QCOMPARE(f.watchers.alive, 1);
        f.watchers.change();
        QCoreApplication::processEvents(); // the rescan task is waiting its second
        f.viewModel.reset();
        QCOMPARE(f.watchers.alive, 0);
        f.watchers.change(); // a late event reaches no view model
        f.settle();
        QCOMPARE(f.catalog.scans, 0);
    }

    void sortingIsLocalizedAndCaseInsensitive() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CatalogFixture f;
        f.catalog.apps = {app("Zeitplan", "z"), app("Äpfel", "ae"), app("apfel", "a"),
                          app("Birne", "b"), app("Öl", "oe")};
        TrovendaleViewModel& vm = f.start();
        f.settle();
        QLocale::setDefault(before);
        QCOMPARE(namesOf(vm.installedApps()),
                 (QStringList{"apfel", "Äpfel", "Birne", "Öl", "Zeitplan"}));
    }
};

QTEST_GUILESS_MAIN(TestCatalogViewModel)
#include "tst_catalogviewmodel.moc"
