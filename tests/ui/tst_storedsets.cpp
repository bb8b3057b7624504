// The window beside the real command line over one real settings file: what
// a command in a terminal saves is shown, and never overwritten by the window.
#include "FakeClock.h"
#include "ProgramRun.h"
#include "SetNames.h"
#include "model/AppStorage.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/files/FileLock.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "platform/linux/watching/InotifyFileWatcher.h"
#include "state/AppSetListModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/StoredSetsFollower.h"
#include "ui/app/WindowActions.h"
#include "ui/app/WindowStateFile.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/detail/AppSetDetailView.h"
#include "ui/sets/DetailColumn.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// Counts, by name, who opens or creates files in a folder from now on.
class FolderActivity {
public:
    explicit FolderActivity(const QString& folder)
        : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(),
                            IN_OPEN | IN_CREATE);
    }
    ~FolderActivity() { ::close(m_descriptor); }
    FolderActivity(const FolderActivity&) = delete;
    FolderActivity& operator=(const FolderActivity&) = delete;

    // The events read so far, as "open NAME" and "create NAME".
    QStringList events() {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t length;
        while ((length = ::read(m_descriptor, buffer, sizeof buffer)) > 0) {
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                const QString name = QFile::decodeName(event->name);
                m_events << (event->mask & IN_CREATE ? QStringLiteral("create ")
                                                     : QStringLiteral("open ")) +
                                name;
            }
        }
        return m_events;
    }

private:
    int m_descriptor;
    QStringList m_events;
};
} // namespace

using WindowEdit = std::function<void(TrovendaleViewModel&, MainWindow&, const QUuid&)>;
Q_DECLARE_METATYPE(WindowEdit)

class TestStoredSets : public QObject {
    Q_OBJECT

    struct Window {
        QTemporaryDir home;
        std::unique_ptr<IniSettingsStore> settings;
        std::unique_ptr<AppStorage> storage;
        FakeClock clock;
        NotificationCenter notifications;
        UndoManager undoManager;
        std::unique_ptr<TrovendaleViewModel> viewModel;
        std::unique_ptr<WindowStateFile> state;
        std::unique_ptr<MainWindow> window;

        Window() {
            QDir(home.path()).mkpath("data/applications");
            settings = std::make_unique<IniSettingsStore>(
                home.filePath("config/vantorelle/vantorelle.conf"),
                home.filePath("cache/vantorelle/catalog.conf"));
            storage = std::make_unique<AppStorage>(*settings);
            settings->setValue("hasLaunched", true);
            ViewModelServices services{*storage, *settings, clock, notifications};
            services.undoManager = &undoManager;
            services.refreshCatalogAtStartUp = false;
            viewModel = std::make_unique<TrovendaleViewModel>(services);
            state = std::make_unique<WindowStateFile>(home.filePath("state.conf"));
            window = std::make_unique<MainWindow>(*viewModel, undoManager, *state);
            window->show();
        }
        // A set made in the window, as the new-set sheet makes it.
        void create(const QString& name) {
            viewModel->setSelectedApps({"org.example.Files"});
            QVERIFY(viewModel->createAppSet(name, &undoManager));
        }
        int command(const QStringList& args) {
            return runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(home.path()))
                .exitCode;
        }
        QStringList shown() const {
            QStringList result;
            for (int row = 0; row < window->setModel().rowCount(); ++row)
                result << window->setModel().index(row).data().toString();
            return result;
        }
    };

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    // The settings file changes while the window is idle: it shows the new set at once.
    void aCommandsSetIsShownAtOnce() {
        Window w;
        InotifyFileWatcherFactory watchers;
        StoredSetsFollower follower(*w.viewModel, w.settings->settingsFile(), watchers);
        w.create("Window Set");
        QCOMPARE(w.command({"create", "Terminal Set", "org.example.Terminal"}), 0);
        QTRY_COMPARE(w.shown(), QStringList({"Window Set", "Terminal Set"}));
        QCOMPARE(names(w.storage->load()), QStringList({"Window Set", "Terminal Set"}));
    }

    // A command renames, then deletes, the selected set: the pane follows
    // the rename in place, and the deletion clears the selection for good.
    void theSelectedSetFollowsACommand() {
        Window w;
        InotifyFileWatcherFactory watchers;
        StoredSetsFollower follower(*w.viewModel, w.settings->settingsFile(), watchers);
        w.create("Zed");
        w.viewModel->setSelectedSet(w.viewModel->appSets().at(0));
        QCoreApplication::processEvents();
        QPointer<AppSetDetailView> pane = w.window->detailColumn()->detailView();
        QVERIFY(pane);
        QCOMPARE(w.command({"rename", "Zed", "Zeta"}), 0);
        QTRY_COMPARE(pane->heading()->fullText(), QStringLiteral("Zeta"));
        QCOMPARE(w.window->detailColumn()->detailView(), pane.data());
        QCOMPARE(w.viewModel->selectedSet()->name, QStringLiteral("Zeta"));

        QCOMPARE(w.command({"delete", "Zeta"}), 0);
        QTRY_VERIFY(!w.viewModel->selectedSetId());
        QCOMPARE(w.window->detailColumn()->face(), DetailColumn::Face::noSets);
        w.window->actions().duplicateSet->trigger(); // nothing to duplicate
        QVERIFY(w.storage->load().isEmpty());
        QVERIFY(w.shown().isEmpty());
    }

    // After one save from elsewhere the idle window reads the file once and
    // sleeps: neither its own reading nor its lock beside the file wakes it.
    void theIdleWindowReadsAnOutsideSaveOnce() {
        Window w;
        InotifyFileWatcherFactory watchers;
        StoredSetsFollower follower(*w.viewModel, w.settings->settingsFile(), watchers);
        w.create("Window Set"); // the window's own save, seen by its watch
        QCOMPARE(w.command({"create", "Terminal Set", "org.example.Terminal"}), 0);
        FolderActivity activity(QFileInfo(w.settings->settingsFile()).absolutePath());
        QTRY_COMPARE(w.shown(), QStringList({"Window Set", "Terminal Set"}));
        QTest::qWait(2000); // the event loop runs: nothing more may happen
        const QStringList events = activity.events();
        QVERIFY2(events.count("open vantorelle.conf") <= 2, qPrintable(events.join(", ")));
        QVERIFY2(events.count("create vantorelle.lock") <= 1, qPrintable(events.join(", ")));
    }

    // Without the notice, the window's next change reads the sets first and keeps them.
    void theNextChangeKeepsACommandsSet() {
        Window w;
        w.create("Window Set");
        QCOMPARE(w.command({"create", "Terminal Set", "org.example.Terminal"}), 0);
        QCOMPARE(w.shown(), QStringList({"Window Set"})); // not followed here
        // A rename in place, then a deletion through the confirmation.
        QVERIFY(w.window->setModel().setData(w.window->setModel().index(0), "Renamed"));
        QCOMPARE(w.shown(), QStringList({"Renamed", "Terminal Set"}));
        QCOMPARE(names(w.storage->load()), QStringList({"Renamed", "Terminal Set"}));
        QCOMPARE(w.command({"create", "Third", "org.example.Files"}), 0);
        w.window->openDeleteConfirmation(w.viewModel->appSets().at(0));
        w.window->deleteConfirmation()->accept();
        QCOMPARE(names(w.storage->load()), QStringList({"Terminal Set", "Third"}));
        QCOMPARE(w.shown(), QStringList({"Terminal Set", "Third"}));
    }

    // Every edit holds the lock and reads the sets again itself: the window
    // takes no lock of its own around them, and a command's save is kept.
    void editsKeepACommandsSet_data() {
        QTest::addColumn<WindowEdit>("edit");
        QTest::addColumn<QStringList>("stored");
        const QStringList both{"Window Set", "Terminal Set"};
        QTest::newRow("create") << WindowEdit([](TrovendaleViewModel& vm, MainWindow&,
                                                 const QUuid&) {
            vm.setSelectedApps({"org.example.Mail"});
            vm.createAppSet("Mail", vm.undoManager());
        }) << QStringList({"Window Set", "Terminal Set", "Mail"});
        QTest::newRow("duplicate")
            << WindowEdit([](TrovendaleViewModel&, MainWindow& window, const QUuid&) {
                   window.actions().duplicateSet->trigger();
               })
            << QStringList({"Window Set", "Terminal Set", "Window Set 2"});
        QTest::newRow("add") << WindowEdit([](TrovendaleViewModel& vm, MainWindow&,
                                              const QUuid& id) {
            vm.addApplications(id, {"org.example.Mail"});
        }) << both;
        QTest::newRow("remove") << WindowEdit([](TrovendaleViewModel& vm, MainWindow&,
                                                 const QUuid& id) {
            vm.removeApplication("org.example.Files", id);
        }) << both;
        QTest::newRow("order") << WindowEdit([](TrovendaleViewModel& vm, MainWindow&,
                                                const QUuid& id) {
            vm.setLaunchOrder(id, AppSet::LaunchOrder::alphabetical);
        }) << both;
    }
    void editsKeepACommandsSet() {
        QFETCH(WindowEdit, edit);
        QFETCH(QStringList, stored);
        Window w;
        w.create("Window Set");
        const QUuid id = w.viewModel->appSets().first().id;
        w.viewModel->setSelectedSetId(id);
        QCOMPARE(w.command({"create", "Terminal Set", "org.example.Terminal"}), 0);
        edit(*w.viewModel, *w.window, id);
        QCOMPARE(names(w.storage->load()), stored);
        QCOMPARE(w.shown(), stored);
        QVERIFY(!w.viewModel->error());
    }

    // Another process holds the lock: the edit changes nothing, and says why.
    void anEditWithoutTheLockChangesNothing() {
        Window w;
        w.create("Window Set");
        const QString lockFile =
            QFileInfo(w.settings->settingsFile()).absolutePath() + "/vantorelle.lock";
        FileLock other(lockFile, FileLock::Sharing::exclusive);
        QString problem;
        QCOMPARE(other.tryLock(problem), FileLock::Result::held);
        w.window->setModel().setData(w.window->setModel().index(0), "Renamed");
        QVERIFY(w.viewModel->error());
        QCOMPARE(names(w.storage->load()), QStringList({"Window Set"}));
        QCOMPARE(w.shown(), QStringList({"Window Set"}));
    }

    // Undo saves too: over the sets as stored now, not the window's older copy.
    void undoKeepsACommandsSet() {
        Window w;
        w.create("Window Set");
        QCOMPARE(w.command({"create", "Terminal Set", "org.example.Terminal"}), 0);
        w.window->actions().undo->trigger();
        QTRY_COMPARE(names(w.storage->load()), QStringList({"Terminal Set"}));
        QCOMPARE(w.shown(), QStringList({"Terminal Set"}));
        w.window->actions().redo->trigger();
        QTRY_COMPARE(names(w.storage->load()), QStringList({"Window Set", "Terminal Set"}));
    }
};

QTEST_MAIN(TestStoredSets)
#include "tst_storedsets.moc"
