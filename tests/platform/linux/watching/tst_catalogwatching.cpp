// The catalogue kept current while the program runs: the real scan of a
// temporary application folder, real inotify events, the view model's one
// second delay in virtual time.

#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "catalog/DesktopEntryCatalog.h"
#include "model/AppStorage.h"
#include "model/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/linux/watching/InotifyFolderWatcher.h"
#include "state/TrovendaleViewModel.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The display name goes into the file while the ID comes from the file name, so a test can change
// either one alone.
void writeEntry(const QString& path, const QByteArray& name) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("[Desktop Entry]\nType=Application\nExec=/bin/sh\nName=" + name + "\n");
}

// One "name=ID" line for each application, in the view model's order, so a single comparison
// checks names, IDs and order together.
QStringList catalogue(const TrovendaleViewModel& viewModel) {
    QStringList lines;
    for (const AppInfo& app : viewModel.installedApps())
        lines.append(app.name + u'=' + app.bundleIdentifier);
    return lines;
}

// The order of the members matters. The folder exists before the catalogue asks for its path, and
// the view model comes last, so it is destroyed while the services it was given by reference or
// pointer still exist.
struct Running {
    QTemporaryDir folder;
    MemorySettingsStore settings;
    AppStorage storage{settings};
    FakeClock clock;
    NotificationCenter notifications;
    DesktopEntryCatalog catalog{{folder.path()}, DesktopContext{{"C"}, {}, QByteArray("/bin")}};
    InotifyFolderWatcherFactory watchers;
    std::unique_ptr<TrovendaleViewModel> viewModel;

    Running() {
        // Stored before the view model is built, so the flag is there from its construction on.
        settings.setValue(SettingsKeys::hasLaunched, true);
        ViewModelServices services{storage, settings, clock, notifications};
        services.catalog = &catalog;
        services.watcherFactory = &watchers;
        viewModel = std::make_unique<TrovendaleViewModel>(services);
    }
    // The start-up scan, on its worker thread.
    void settle() {
        clock.runUntilIdle();
        QTRY_VERIFY(!viewModel->isLoading());
        // Ends the start-up work completely, so the file change a test makes next meets a finished
        // scan and a written cache.
        QCoro::waitFor(viewModel->catalogueCacheWritten());
    }
    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }
    // The events arrive in real time and wait out one second together in virtual
    // time; the rescan runs on its worker thread.
    void rescanAfterEvents() {
        // The clock may move only once the sleep is pending; advanced earlier, the second would
        // pass before the delay began and the rescan would not come. Exactly one sleep is
        // expected, however many events arrived.
        QTRY_COMPARE(clock.pendingSleeps(), 1);
        clock.advance(1s);
        // The delay has run out and no further one was started, so a single rescan is under way.
        QCOMPARE(clock.pendingSleeps(), 0);
        QTRY_VERIFY(!viewModel->isLoading());
        QCoro::waitFor(viewModel->catalogueCacheWritten()); // on the writer's thread
    }
};

} // namespace

class TestCatalogWatching : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueFollowsTheFolder() {
        Running r;
        r.settle();
        QCOMPARE(catalogue(*r.viewModel), QStringList());

        writeEntry(r.path("org.example.Editor.desktop"), "Editor");
        r.rescanAfterEvents();
        QCOMPARE(catalogue(*r.viewModel), QStringList{"Editor=org.example.Editor"});

        // The file's content stays the same, so only the ID changes: "Editor=org.example.Editor"
        // becomes "Editor=org.example.Writer".
        QVERIFY(QFile::rename(r.path("org.example.Editor.desktop"),
                              r.path("org.example.Writer.desktop")));
        r.rescanAfterEvents();
        QCOMPARE(catalogue(*r.viewModel), QStringList{"Editor=org.example.Writer"});

        writeEntry(r.path("org.example.Writer.desktop"), "Writer"); // rewritten in place
        r.rescanAfterEvents();
        QCOMPARE(catalogue(*r.viewModel), QStringList{"Writer=org.example.Writer"});

        QVERIFY(QFile::remove(r.path("org.example.Writer.desktop")));
        r.rescanAfterEvents();
        QCOMPARE(catalogue(*r.viewModel), QStringList());
        // The cache was fresh all along: each change forced its rescan.
        QVERIFY(r.settings.contains(SettingsKeys::appsLastUpdateTime));
    }

    void threeQuickAdditionsOneRescan() {
        Running r;
        r.settle();
        // Counting starts after settle(), so the start-up scan is left out.
        int scans = 0;
        connect(r.viewModel.get(), &TrovendaleViewModel::installedAppsChanged, r.viewModel.get(),
                [&scans] { ++scans; });
        // All three files are complete before rescanAfterEvents() starts to run the event loop, so
        // the one scan finds them all.
        writeEntry(r.path("a.desktop"), "A");
        writeEntry(r.path("b.desktop"), "B");
        writeEntry(r.path("c.desktop"), "C");
        r.rescanAfterEvents();
        QCOMPARE(scans, 1);
        QCOMPARE(catalogue(*r.viewModel), (QStringList{"A=a", "B=b", "C=c"}));
    }

    void noRescanForOtherFiles() {
        Running r;
        r.settle();
        QFile cache(r.path("mimeinfo.cache"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.close();
        // An entry is needed here because rescanAfterEvents() waits for a pending sleep and would
        // time out without one.
        writeEntry(r.path("last.desktop"), "Last");
        r.rescanAfterEvents(); // the entry's event alone
        QCOMPARE(catalogue(*r.viewModel), QStringList{"Last=last"});
    }
};

QTEST_GUILESS_MAIN(TestCatalogWatching)
#include "tst_catalogwatching.moc"
