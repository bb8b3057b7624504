#include "FakeClock.h"
#include "FakeDesktop.h"
#include "FakeLoginItem.h"
#include "FakeStatusBar.h"
#include "MemorySettingsStore.h"
#include "WindowFixture.h"
#include "model/AppStorage.h"
#include "model/SettingsKeys.h"
#include "platform/DesktopNotifier.h"
#include "platform/NotificationCenter.h"
#include "platform/TrayHost.h"
#include "platform/UndoManager.h"
#include "state/LaunchAtLoginManager.h"
#include "state/MenuBarManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PreferencesDialog.h"
#include "ui/app/WindowActions.h"
#include "ui/app/WindowStateFile.h"
#include "ui/tray/TrayStatusBar.h"
#include "ui/tray/TrayStatusItem.h"
#include "ui/tray/TrayWindowBinding.h"
#include "workspace/WorkspaceHelper.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace std::chrono_literals;

namespace {
class FakeTrayHost final : public TrayHost {
public:
    bool isPresent() const override { return m_present; }
    void appear() {
        m_present = true;
        Q_EMIT appeared();
    }

private:
    bool m_present = false;
};

// A notification server that takes every message, or none.
class RecordingNotifier final : public DesktopNotifier {
public:
    bool accepting = true;
    QStringList bodies;
    QCoro::Task<bool> notify(QString, QString body) override {
        bodies << body;
        co_return accepting;
    }
};

QStringList titles(const QMenu* menu) {
    QStringList result;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            result << QStringLiteral("-");
        else
            result << action->text() + (action->menu() ? QStringLiteral(" >") : QString());
    }
    return result;
}

// Which actions of a menu and its submenus were added, removed or changed.
class ActionEvents : public QObject {
public:
    explicit ActionEvents(QMenu* menu) { watch(menu); }
    QSet<QAction*> touched;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved ||
            event->type() == QEvent::ActionChanged)
            touched.insert(static_cast<QActionEvent*>(event)->action());
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QMenu* menu) {
        menu->installEventFilter(this);
        for (QAction* action : menu->actions()) {
            if (action->menu())
                watch(action->menu());
        }
    }
};

// Every action of a menu and its submenus, by title; a submenu's as "Title/Name".
QMultiHash<QString, QAction*> allActions(const QMenu* menu, const QString& prefix = {}) {
    QMultiHash<QString, QAction*> result;
    for (QAction* action : menu->actions()) {
        result.insert(prefix + action->text(), action);
        if (action->menu())
            result.unite(allActions(action->menu(), action->text() + u'/'));
    }
    return result;
}

QAction* actionTitled(const QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Runs the event loop with `step` queued on it until something quits it;
// false when `step` left it running. Qt delivers a quit through the window
// system's queue, so the loop is given a while before it is let go.
bool quitsWhile(const std::function<void()>& step) {
    bool stillRunning = false;
    QTimer::singleShot(0, qApp, step);
    QTimer letGo; // gone with this call, whatever happened
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, qApp, [&stillRunning] {
        stillRunning = true;
        QCoreApplication::exit(7);
    });
    letGo.start(500ms);
    const int code = QCoreApplication::exec();
    return !stillRunning && code == 0;
}
} // namespace

class TestTray : public QObject {
    Q_OBJECT

    // The real window and tray item binding over fake services: settings in
    // memory, virtual time, a desktop in memory, a tray in memory.
    struct Fixture {
        MemorySettingsStore settings;
        AppStorage storage{settings};
        FakeClock clock;
        NotificationCenter notifications;
        UndoManager undoManager;
        FakeDesktop desktop{clock};
        FakeFolderAccess access;
        RecordedLines lines;
        WorkspaceHelper helper{{desktop, desktop, access, clock, lines, nullptr}};
        QTemporaryDir stateDir;
        WindowStateFile stateFile{stateDir.filePath("state.conf")};
        FakeStatusBar bar;
        RecordingNotifier notifier;
        std::unique_ptr<TrovendaleViewModel> viewModel;
        std::unique_ptr<MainWindow> window;
        std::unique_ptr<MenuBarManager> manager;
        FakeLoginItem loginItem;
        RecordedLines loginLines;
        LaunchAtLoginManager launchAtLogin{loginItem, loginLines};
        std::unique_ptr<TrayWindowBinding> binding;

        explicit Fixture(const QList<AppSet>& sets = {}) {
            storage.save(sets);
            settings.setValue(SettingsKeys::hasLaunched, true);
            for (const char* id : {"org.example.Files", "org.example.Mail"})
                desktop.install(QString::fromLatin1(id));
            ViewModelServices services{storage, settings, clock, notifications};
            services.undoManager = &undoManager;
            services.workspace = &helper;
            services.refreshCatalogAtStartUp = false;
            viewModel = std::make_unique<TrovendaleViewModel>(services);
            window = std::make_unique<MainWindow>(*viewModel, undoManager, stateFile);
            window->setNotifier(&notifier);
            manager = std::make_unique<MenuBarManager>(*viewModel, settings, notifications, bar);
            MenuBarManager* m = manager.get();
            LaunchAtLoginManager* login = &launchAtLogin;
            MainWindow* w = window.get();
            binding = std::make_unique<TrayWindowBinding>(
                *window, *manager, notifications, [w] { w->show(); },
                [m, login](QWidget* parent) { return new PreferencesDialog(*m, login, parent); });
            window->show();
            QVERIFY_RESULT(QTest::qWaitForWindowExposed(window.get()));
        }
        ~Fixture() {
            binding.reset();
            manager.reset();
            window.reset();
        }
    };

    // `count` sets named "Set 0…" (`digits` wide), never launched, in a view
    // model over settings in memory, with the real tray item of a tray that
    // is there at start.
    struct SetsInTray {
        QList<AppSet> sets;
        MemorySettingsStore settings;
        AppStorage storage{settings};
        FakeClock clock;
        NotificationCenter notifications;
        std::unique_ptr<TrovendaleViewModel> viewModel;
        FakeTrayHost host;
        TrayStatusBar bar{host};
        std::unique_ptr<MenuBarManager> manager;

        SetsInTray(int count, int digits) {
            for (int i = 0; i < count; ++i)
                sets << AppSet::create(
                    QStringLiteral("Set %1").arg(i, digits, 10, QLatin1Char('0')),
                    {"org.example.Files"}, QDateTime::currentDateTimeUtc());
            storage.save(sets);
            settings.setValue(SettingsKeys::hasLaunched, true);
            ViewModelServices services{storage, settings, clock, notifications};
            services.refreshCatalogAtStartUp = false;
            viewModel = std::make_unique<TrovendaleViewModel>(services);
            host.appear();
            manager = std::make_unique<MenuBarManager>(*viewModel, settings, notifications, bar);
        }
        TrayStatusItem* item() const { return static_cast<TrayStatusItem*>(manager->statusItem()); }
    };

    // The ways a user changes a check box: the pointer, the keyboard, and
    // a screen reader's toggle action.
    static void changeWays() {
        QTest::addColumn<QString>("way");
        QTest::newRow("click") << "click";
        QTest::newRow("Space") << "space";
        QTest::newRow("accessible toggle") << "toggle";
    }
    static void change(QCheckBox* box, const QString& way) {
        if (way == "click") {
            box->click();
        } else if (way == "space") {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible && accessible->actionInterface());
            QVERIFY(accessible->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()));
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    }

private Q_SLOTS:
    void initTestCase() { WindowFixture::setUpApplication(); }

    // The toolkit's tray is first used once a host is there: before, no
    // QSystemTrayIcon exists, and the menu waits for it, to be filled with
    // the latest entries before the icon shows.
    void trayIconWaitsForAHost() {
        FakeTrayHost host;
        int opens = 0;
        int clicks = 0;
        TrayStatusItem item(host, {[&opens] { ++opens; }, [&clicks] { ++clicks; }});
        bool chosen = false;
        using Entry = StatusItem::MenuEntry;
        item.setMenu({Entry::command(QStringLiteral("R&D"), [&chosen] { chosen = true; }),
                      Entry::separator(),
                      Entry::submenu(QStringLiteral("All Sets"),
                                     {Entry::command(QStringLiteral("R&D"), {})}),
                      Entry::command(QStringLiteral("Quit"), {}, QStringLiteral("Ctrl+Q"))});
        QVERIFY(!item.icon());
        QVERIFY(!item.findChild<QSystemTrayIcon*>());
        QVERIFY(!item.isShown());
        QVERIFY(item.menu()->actions().isEmpty());
        Q_EMIT item.menu()->aboutToShow();
        QCOMPARE(opens, 1);

        host.appear();
        QSystemTrayIcon* icon = item.icon();
        QVERIFY(icon);
        QCOMPARE(titles(item.menu()), QStringList({"R&&D", "-", "All Sets >", "Quit"}));
        QCOMPARE(titles(item.menu()->actions().at(2)->menu()), QStringList({"R&&D"}));
        QCOMPARE(actionTitled(item.menu(), "Quit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        actionTitled(item.menu(), "R&&D")->trigger();
        QVERIFY(chosen);
        QCOMPARE(icon->contextMenu(), item.menu());
        QCOMPARE(icon->toolTip(), QStringLiteral("Vantorelle"));
        QVERIFY(!icon->icon().isNull());
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::Context);
        QCOMPARE(clicks, 1); // the right click only opens the menu

        // A rebuild replaces the entries; the old ones go on the next turn.
        item.setMenu({Entry::command(QStringLiteral("Open Vantorelle"), {})});
        QCOMPARE(titles(item.menu()), QStringList({"Open Vantorelle"}));
    }

    // The tray menu follows the sets line by line: a rename changes that set's
    // line in each list, moving it where its new name sorts, and a deletion
    // removes its lines; the other lines are neither replaced nor touched.
    void aChangeOfOneSetChangesOnlyItsLines() {
        SetsInTray tray(40, 2);
        const QList<AppSet>& sets = tray.sets;
        TrovendaleViewModel& viewModel = *tray.viewModel;
        QMenu* menu = tray.item()->menu();
        const QMultiHash<QString, QAction*> before = allActions(menu);
        QCOMPARE(before.count(),
                 5 + 1 + 2 + 40 + 40 + 7); // recent, the submenus and their sets, the rest

        ActionEvents renaming(menu);
        viewModel.renameAppSet(sets.at(2).id, QStringLiteral("Zed"));
        const QMultiHash<QString, QAction*> renamed = allActions(menu);
        const QSet<QAction*> setLines{before.value("Set 02"), before.value("All Sets/Set 02"),
                                      before.value("Quit Apps/Set 02")};
        QCOMPARE(QSet<QAction*>({renamed.value("Zed"), renamed.value("All Sets/Zed"),
                                 renamed.value("Quit Apps/Zed")}),
                 setLines);
        QCOMPARE(renaming.touched, setLines);
        QCOMPARE(QSet<QAction*>(renamed.cbegin(), renamed.cend()),
                 QSet<QAction*>(before.cbegin(), before.cend()));
        const QStringList all = titles(menu->actions().at(6)->menu());
        QCOMPARE(all.first(), QStringLiteral("Set 00"));
        QCOMPARE(all.last(), QStringLiteral("Zed"));
        QCOMPARE(titles(menu).first(3), QStringList({"Set 00", "Set 01", "Zed"}));

        ActionEvents deleting(menu);
        viewModel.deleteAppSets({viewModel.positionOf(sets.at(30).id)});
        const QMultiHash<QString, QAction*> deleted = allActions(menu);
        QCOMPARE(deleting.touched, QSet<QAction*>({before.value("All Sets/Set 30"),
                                                   before.value("Quit Apps/Set 30")}));
        QCOMPARE(deleted.count(), before.count() - 2);

        // A new set's lines go where its name sorts, between lines that stay.
        ActionEvents adding(menu);
        viewModel.setSelectedApps({QStringLiteral("org.example.Files")});
        QVERIFY(viewModel.createAppSet(QStringLiteral("Set 15a"), nullptr));
        const QMultiHash<QString, QAction*> added = allActions(menu);
        QCOMPARE(adding.touched, QSet<QAction*>({added.value("All Sets/Set 15a"),
                                                 added.value("Quit Apps/Set 15a")}));
        for (const int submenu : {6, 7}) {
            const QStringList lines = titles(menu->actions().at(submenu)->menu());
            QCOMPARE(lines.size(), 40);
            QCOMPARE(lines.mid(14, 3), QStringList({"Set 15", "Set 15a", "Set 16"}));
            QVERIFY(std::is_sorted(lines.cbegin(), lines.cend()));
        }
    }

    // The lists of every set grow over the turns after the start, from their
    // ends, while the short lines are there at once; opening the menu or a
    // list fills the rest first, and a change meanwhile is shown at once.
    void theListsFillAfterTheStartAndWholeWhenOpened_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("menu opened") << "menu";
        QTest::newRow("list opened") << "list";
        QTest::newRow("left to the event loop") << "loop";
    }

    void theListsFillAfterTheStartAndWholeWhenOpened() {
        QFETCH(QString, then);
        constexpr int count = 3000;
        SetsInTray tray(count, 4);
        const QList<AppSet>& sets = tray.sets;
        TrovendaleViewModel& viewModel = *tray.viewModel;
        TrayStatusItem* item = tray.item();
        QMenu* menu = item->menu();
        QVERIFY(item->isFilling());
        const QStringList shortLines{"Set 0000",        "Set 0001",    "Set 0002",
                                     "Set 0003",        "Set 0004",    "-",
                                     "All Sets >",      "Quit Apps >", "-",
                                     "Open Vantorelle", "-",           "Launch Selected Set",
                                     "Preferences...",  "-",           "Quit"};
        QCOMPARE(titles(menu), shortLines);
        QMenu* all = menu->actions().at(6)->menu();
        QMenu* quitting = menu->actions().at(7)->menu();
        QVERIFY(all->actions().size() < count);

        // A rename before the lists are whole: its lines change at once, and
        // the lists take it in its new place.
        viewModel.renameAppSet(sets.at(1).id, QStringLiteral("Zed"));
        QCOMPARE(titles(menu).at(1), QStringLiteral("Zed"));
        QVERIFY(item->isFilling());

        if (then == "menu")
            Q_EMIT menu->aboutToShow();
        else if (then == "list")
            Q_EMIT all->aboutToShow();
        else
            QTRY_VERIFY(!item->isFilling());
        QVERIFY(!item->isFilling());
        QStringList byName;
        for (const AppSet& set : sets)
            byName << set.name;
        byName.removeAt(1);
        byName << QStringLiteral("Zed");
        QCOMPARE(titles(all), byName);
        QCOMPARE(titles(quitting), byName);
        QCOMPARE(titles(menu).at(1), QStringLiteral("Zed"));

        // Whole, the menu follows each change by the lines it changes.
        ActionEvents renaming(menu);
        viewModel.renameAppSet(sets.at(2999).id, QStringLiteral("Set 0000a"));
        QCOMPARE(renaming.touched.size(), 2);
        QCOMPARE(titles(all).at(1), QStringLiteral("Set 0000a"));
    }

    void closingKeepsTheProgramInTheTray() {
        Fixture f;
        QVERIFY(f.manager->isShown());
        QVERIFY(!quitsWhile([&f] { f.window->close(); }));
        QVERIFY(f.window->isHidden());

        // "Open Vantorelle" brings it back.
        QVERIFY(f.bar.item()->trigger(QStringLiteral("Open Vantorelle")));
        QVERIFY(f.window->isVisible());
    }

    void closingWithoutATrayItemQuits_data() {
        QTest::addColumn<bool>("trayThere");
        QTest::newRow("item turned off") << true;
        QTest::newRow("no tray on the desktop") << false;
    }

    void closingWithoutATrayItemQuits() {
        QFETCH(bool, trayThere);
        Fixture f;
        f.bar.setTrayThere(trayThere);
        if (trayThere)
            f.manager->setIsEnabled(false);
        QVERIFY(quitsWhile([&f] { f.window->close(); }));
    }

    void ctrlWClosesTheWindowToTheTray() {
        Fixture f;
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(
            !quitsWhile([&f] { QTest::keyClick(f.window.get(), Qt::Key_W, Qt::ControlModifier); }));
        QVERIFY(f.window->isHidden());
    }

    void quitQuitsWithTheTrayItemShown_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("tray menu") << "tray";
        QTest::newRow("File menu") << "file";
        QTest::newRow("Ctrl+Q") << "key";
    }

    void quitQuitsWithTheTrayItemShown() {
        QFETCH(QString, from);
        Fixture f;
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        const QSize size(1111, 777);
        f.window->resize(size);
        QVERIFY(quitsWhile([&f, from] {
            if (from == "tray")
                f.bar.item()->trigger(QStringLiteral("Quit"));
            else if (from == "file")
                f.window->actions().quit->trigger();
            else
                QTest::keyClick(f.window.get(), Qt::Key_Q, Qt::ControlModifier);
        }));
        QCOMPARE(f.stateFile.windowSize(), std::optional<QSize>(size)); // closed on the way out
    }

    // A launch in progress ends with the quit: what it still had to start is
    // not started, its token (which also ends its startup notifications) has
    // tripped, and the stored sets are whole.
    void quitDuringALaunchCancelsIt() {
        AppSet set = makeSet(QStringLiteral("Work"), {QStringLiteral("org.example.Files"),
                                                      QStringLiteral("org.example.Mail")});
        Fixture f({set});
        f.viewModel->setSelectedSet(f.viewModel->appSets().first());
        QVERIFY(quitsWhile([&f] {
            f.window->actions().launchSet->trigger();
            // The first application is up; the launch pauses before the next.
            QTRY_VERIFY(f.viewModel->launchingAppName().has_value());
            QTRY_COMPARE(f.desktop.launches().size(), 1);
            f.bar.item()->trigger(QStringLiteral("Quit"));
        }));
        QVERIFY(!f.viewModel->launchingAppName());
        QCOMPARE(f.desktop.launchedIds(), QStringList({"org.example.Files"}));
        QVERIFY(f.desktop.launches().first().cancel.isCancelled());
        f.clock.runUntilIdle(); // nothing is left waiting to go on
        QCOMPARE(f.desktop.launches().size(), 1);
        const QList<AppSet> stored = f.storage.load();
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first().lastLaunchDate.has_value());
        QCOMPARE(stored, f.viewModel->appSets());
    }

    void launchSelectedSetLaunchesLikeLaunchSet() {
        AppSet set = makeSet(QStringLiteral("Work"), {QStringLiteral("org.example.Files")});
        Fixture f({set, makeSet(QStringLiteral("Other"))});
        // Without a selection it does nothing, like the disabled command.
        f.viewModel->setSelectedSet(std::nullopt);
        QVERIFY(f.bar.item()->trigger(QStringLiteral("Launch Selected Set")));
        f.clock.runUntilIdle();
        QVERIFY(f.desktop.launches().isEmpty());

        f.viewModel->setSelectedSet(f.viewModel->appSets().first());
        QVERIFY(f.bar.item()->trigger(QStringLiteral("Launch Selected Set")));
        QTRY_COMPARE(f.desktop.launchedIds(), QStringList({"org.example.Files"}));
    }

    void preferencesOpenFromTheTrayAndTheEditMenu() {
        Fixture f;
        QVERIFY(f.bar.item()->trigger(QStringLiteral("Preferences...")));
        QPointer<QDialog> dialog = f.binding->preferences();
        QVERIFY(dialog && dialog->isVisible());
        f.window->actions().preferences->trigger();
        QCOMPARE(f.binding->preferences(), dialog.data()); // the one window, raised
        QCOMPARE(f.window->actions().preferences->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
        dialog->close();
        f.window->actions().preferences->trigger();
        QCOMPARE(f.binding->preferences(), dialog.data());
        QVERIFY(dialog->isVisible());
    }

    void showInTrayFollowsTheManager_data() { changeWays(); }
    void showInTrayFollowsTheManager() {
        QFETCH(QString, way);
        Fixture f;
        QVERIFY(f.bar.item()->trigger(QStringLiteral("Preferences...")));
        auto* dialog = qobject_cast<PreferencesDialog*>(f.binding->preferences());
        QVERIFY(dialog);
        QCheckBox* box = dialog->showInTrayBox();
        QVERIFY(box->isChecked());
        QVERIFY(dialog->trayHint()->isHidden());

        change(box, way);
        QVERIFY(!f.manager->isEnabled());
        QCOMPARE(f.bar.itemsUp(), 0);
        QCOMPARE(f.settings.value(SettingsKeys::showInMenuBar), QVariant(false));
        change(box, way);
        QCOMPARE(f.bar.itemsUp(), 1);

        f.manager->setIsEnabled(false);
        QVERIFY(!box->isChecked());
        // Asked for, but the desktop has no tray: the box says why nothing shows.
        f.bar.setTrayThere(false);
        f.manager->setIsEnabled(true);
        QVERIFY(box->isChecked());
        QVERIFY(dialog->trayHint()->isVisibleTo(dialog));
    }

    void startAtLoginShowsAndTogglesTheRegistration_data() { changeWays(); }
    void startAtLoginShowsAndTogglesTheRegistration() {
        QFETCH(QString, way);
        Fixture f;
        f.loginItem.setStatus(LoginItem::Status::Enabled);
        f.window->actions().preferences->trigger();
        auto* dialog = qobject_cast<PreferencesDialog*>(f.binding->preferences());
        QVERIFY(dialog);
        QCheckBox* box = dialog->startAtLoginBox();
        QVERIFY(box);
        QVERIFY(box->isChecked()); // read again as the window opened

        change(box, way);
        QCOMPARE(f.loginItem.unregistrations(), 1);
        QVERIFY(!box->isChecked());
        change(box, way);
        QCOMPARE(f.loginItem.registrations(), 1);
        QVERIFY(box->isChecked());

        // A failed change leaves the box as the registration is.
        f.loginItem.failNextChange(QStringLiteral("Read-only file system"));
        change(box, way);
        QVERIFY(box->isChecked());
        QCOMPARE(f.loginLines.lines,
                 QStringList({"Failed to toggle launch at login: Read-only file system"}));

        // Removed outside while the box shows it on: unticking writes nothing.
        f.loginItem.setStatus(LoginItem::Status::NotRegistered);
        change(box, way);
        QVERIFY(!box->isChecked());
        QCOMPARE(f.loginItem.registrations(), 1);
        QCOMPARE(f.loginItem.unregistrations(), 2); // the first and the failed one
        QCOMPARE(f.loginItem.status(), LoginItem::Status::NotRegistered);

        // Added outside: the box follows when the dialog comes forward again.
        f.loginItem.setStatus(LoginItem::Status::Enabled);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(dialog, &activate);
        QVERIFY(box->isChecked());

        // Switched off outside the program: the box follows when Preferences opens again.
        dialog->close();
        f.loginItem.setStatus(LoginItem::Status::NotRegistered);
        f.window->actions().preferences->trigger();
        auto* reopened = qobject_cast<PreferencesDialog*>(f.binding->preferences());
        QVERIFY(reopened);
        QVERIFY(!reopened->startAtLoginBox()->isChecked());
    }

    // While the window is hidden (a launch from the tray) an error goes to
    // the desktop's notifications instead of an alert nobody sees.
    void errorsWhileHiddenBecomeNotifications() {
        Fixture f;
        f.window->close();
        f.viewModel->setError(TrovendaleError::appNotFound(QStringLiteral("org.example.Gone")));
        QTRY_COMPARE(f.notifier.bodies.size(), 1);
        QVERIFY(f.notifier.bodies.first().contains(QStringLiteral("org.example.Gone")));
        QTRY_VERIFY(!f.viewModel->error());
        f.window->show();
        QCoreApplication::processEvents();
        QVERIFY(!f.window->errorAlert());
    }

    void anErrorNoServerTookWaitsForTheWindow() {
        Fixture f;
        f.notifier.accepting = false;
        f.window->close();
        f.viewModel->setError(TrovendaleError::appNotFound(QStringLiteral("org.example.Gone")));
        QTRY_COMPARE(f.notifier.bodies.size(), 1);
        QVERIFY(f.viewModel->error());
        QVERIFY(!f.window->errorAlert());
        f.bar.item()->trigger(QStringLiteral("Open Vantorelle"));
        QTRY_VERIFY(f.window->errorAlert());
        QVERIFY(f.window->errorAlert()->text().contains(QStringLiteral("org.example.Gone")));
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
