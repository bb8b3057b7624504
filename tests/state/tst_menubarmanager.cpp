/*
 * Checks the menu that MenuBarManager puts in a status bar: what it lists, when it is rebuilt, how
 * it is switched on and off, and where its commands go. A fake bar stands in for the tray and
 * shows the menu as lines of text, and entries are triggered by their title or their path through
 * a submenu. The fixture makes the view model first and the manager after it, because the manager
 * is built on the view model and lists the sets that it sends. Launching and quitting start later,
 * from the event loop, so those tests wait for the effect.
 */
#include "FakeCloser.h"
#include "FakeStatusBar.h"
#include "ViewModelFixture.h"
#include "model/SettingsKeys.h"
#include "state/MenuBarManager.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A set by name, launched this many minutes after the clock's start; never when negative.
struct SetSpec {
    QString name;
    // The default lets a spec with a name alone, such as {"Gamma"}, stand for a set that was never
    // launched.
    int launchedAfterMinutes = -1;
};

// The sets keep the order of the specs, which the expected menus rely on where launch dates are
// equal or absent.
QList<AppSet> setsOf(const QList<SetSpec>& specs) {
    QList<AppSet> sets;
    for (const SetSpec& spec : specs) {
        AppSet set = makeSet(spec.name);
        // Zero is a launch at the very start of the clock; 10 gives a date 600 seconds after it.
        if (spec.launchedAfterMinutes >= 0)
            set.lastLaunchDate = FakeClock::defaultStart().addSecs(spec.launchedAfterMinutes * 60);
        sets << set;
    }
    return sets;
}

// The whole menu for these recent sets and these sets by name.
QStringList menuLines(const QStringList& recent, const QStringList& byName) {
    // The notation is a dash for a separator, " >" after a submenu's title, two spaces before its
    // entries and the shortcut in brackets. With no sets the menu has 9 lines; seven sets with
    // five recent ones give 5 + 1 + 2 × 8 + 7 = 29.
    QStringList lines = recent;
    // The separator belongs to the recent sets: without them the menu starts with the first
    // submenu, not with a line.
    if (!recent.isEmpty())
        lines << QStringLiteral("-");
    // Both submenus list the same sets in the same order, and their titles stay even when there
    // are none.
    for (const QString& submenu : {QStringLiteral("All Sets >"), QStringLiteral("Quit Apps >")}) {
        lines << submenu;
        for (const QString& name : byName)
            lines << QStringLiteral("  ") + name;
    }
    lines << QStringLiteral("-") << QStringLiteral("Open Vantorelle") << QStringLiteral("-")
          << QStringLiteral("Launch Selected Set [Ctrl+L]")
          << QStringLiteral("Preferences... [Ctrl+Shift+,]") << QStringLiteral("-")
          << QStringLiteral("Quit [Ctrl+Q]");
    return lines;
}
} // namespace

// The data columns carry this type through Qt's metatype system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<SetSpec>)

class TestMenuBarManager : public QObject {
    Q_OBJECT

    struct Fixture : ViewModelFixture {
        FakeStatusBar bar;
        // Declared after the bar and therefore destroyed before it, and before the view model,
        // settings and notifications of the base class, all of which it was given.
        std::unique_ptr<MenuBarManager> manager;

        MenuBarManager& makeManager() {
            // A view model that the test has made itself is kept. That is how a test supplies its
            // own services or counts settings writes from before the manager exists.
            if (!viewModel)
                make(false);
            manager = std::make_unique<MenuBarManager>(*viewModel, settings, notifications, bar);
            return *manager;
        }
    };

private Q_SLOTS:
    // The recent part holds at most five sets: launched ones from the newest back, then those
    // never launched in stored order. The submenus hold every set, sorted by name.
    void menuListsRecentAndAllSets_data() {
        QTest::addColumn<QList<SetSpec>>("sets");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("byName");

        QTest::newRow("no sets") << QList<SetSpec>{} << QStringList{} << QStringList{};
        // Delta at 20 minutes comes before Beta at 10; Gamma, Zeta and alpha fill the remaining
        // three places, so Eta and Epsilon appear only in the submenus.
        QTest::newRow("seven sets, two launched")
            << QList<SetSpec>{{"Gamma"},     {"Beta", 10}, {"Zeta"},   {"alpha"},
                              {"Delta", 20}, {"Eta"},      {"Epsilon"}}
            << QStringList{"Delta", "Beta", "Gamma", "Zeta", "alpha"}
            << QStringList{"Beta", "Delta", "Epsilon", "Eta", "Gamma", "Zeta", "alpha"};
        // Three is the newest at 9 minutes. The others tie at 5 and must stay in stored order, so
        // the sort by date has to be stable.
        QTest::newRow("equal dates keep their order")
            << QList<SetSpec>{{"One", 5}, {"Two", 5}, {"Three", 9}, {"Four", 5}}
            << QStringList{"Three", "One", "Two", "Four"}
            << QStringList{"Four", "One", "Three", "Two"};
        // Names compare by character code and not by the rules of a language: "A" is 65 and "a" is
        // 97, so "alpha" follows "Alpha".
        QTest::newRow("upper case before lower case")
            << QList<SetSpec>{{"beta"}, {"Alpha"}, {"alpha"}}
            << QStringList{"beta", "Alpha", "alpha"} << QStringList{"Alpha", "alpha", "beta"};
        // A, launched at minute 1, is the oldest and drops out of the recent part, but stays in
        // the submenus.
        QTest::newRow("six launched: the newest five")
            << QList<SetSpec>{{"A", 1}, {"B", 6}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 2}}
            << QStringList{"B", "E", "D", "C", "F"} << QStringList{"A", "B", "C", "D", "E", "F"};
        // A decomposed É compares as the composed one, after every ASCII letter.
        QTest::newRow("canonical forms")
            << QList<SetSpec>{{QStringLiteral("E\u0301mile")}, {"Zed"}, {"Eve"}}
            << QStringList{QStringLiteral("E\u0301mile"), "Zed", "Eve"}
            << QStringList{"Eve", "Zed", QStringLiteral("E\u0301mile")};
        // UTF-16 units would put the emoji's surrogates before U+FF21.
        QTest::newRow("code points beyond U+FFFF")
            << QList<SetSpec>{{QStringLiteral("\U0001F600 Fun")}, {QStringLiteral("\uFF21 wide")}}
            << QStringList{QStringLiteral("\U0001F600 Fun"), QStringLiteral("\uFF21 wide")}
            << QStringList{QStringLiteral("\uFF21 wide"), QStringLiteral("\U0001F600 Fun")};
    }

    void menuListsRecentAndAllSets() {
        QFETCH(QList<SetSpec>, sets);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, byName);
        Fixture f;
        f.store(setsOf(sets));
        f.makeManager();
        // The manager puts its item up as it is made. The check ends the test here if there is
        // none, before the pointer is used.
        QVERIFY(f.bar.item());
        QCOMPARE(f.bar.item()->lines(), menuLines(recent, byName));
    }

    // The menu is rebuilt when it opens and whenever the sets change, each
    // time from what the view model sends.
    void menuFollowsTheSets() {
        Fixture f;
        f.store(setsOf({{"Work"}}));
        f.makeManager();
        FakeStatusBar::Item* item = f.bar.item();
        QCOMPARE(item->lines(), menuLines({"Work"}, {"Work"}));

        // Only the difference is tested, so the number of builds during the start does not matter.
        const int builds = item->menuBuilds();
        item->handlers().menuWillOpen();
        QCOMPARE(item->menuBuilds(), builds + 1);

        // The menu is compared straight after the change with no turn of the event loop, so the
        // rebuild has to happen within the call.
        f.viewModel->renameAppSet(f.viewModel->appSets().first().id, QStringLiteral("Play"));
        QCOMPARE(item->lines(), menuLines({"Play"}, {"Play"}));
        f.viewModel->setSelectedApps({QStringLiteral("a")});
        QVERIFY(f.viewModel->createAppSet(QStringLiteral("Admin"), nullptr));
        // Admin was never launched and is stored last, so it follows Play in the recent part, yet
        // comes first by name.
        QCOMPARE(item->lines(), menuLines({"Play", "Admin"}, {"Admin", "Play"}));
    }

    void updatesWithoutSetsAreIgnored_data() {
        QTest::addColumn<QVariantMap>("userInfo");
        // Neither row holds a list of sets. A manager that read either as an empty list would wipe
        // the sets from the menu.
        QTest::newRow("no userInfo") << QVariantMap{};
        QTest::newRow("appSets of another type")
            << QVariantMap{{QStringLiteral("appSets"), QStringList{"Work"}}};
    }

    void updatesWithoutSetsAreIgnored() {
        QFETCH(QVariantMap, userInfo);
        Fixture f;
        f.store(setsOf({{"Work"}}));
        f.makeManager();
        // Posted directly, past the view model, since the point is what the manager does with a
        // message it cannot use.
        f.notifications.post(Notifications::menuBarSetsUpdated, userInfo);
        QCOMPARE(f.bar.item()->lines(), menuLines({"Work"}, {"Work"}));
    }

    // Repeating a choice is not a no-op: each call is written and signalled, and each "on"
    // replaces the item. What must hold throughout is that at most one item is up.
    void isEnabledOnTwiceAndOffTwice() {
        Fixture f;
        MenuBarManager& manager = f.makeManager();
        QSignalSpy changes(&manager, &MenuBarManager::isEnabledChanged);
        QCOMPARE(f.bar.itemsUp(), 1); // the registered default

        for (int i = 0; i < 2; ++i) {
            manager.setIsEnabled(true);
            QCOMPARE(f.bar.itemsUp(), 1);
            QVERIFY(manager.isShown());
        }
        // One from the start and one for each of the two calls.
        QCOMPARE(f.bar.itemsMade(), 3); // each "on" puts up a fresh item
        QVERIFY(!f.bar.item()->lines().isEmpty());

        // Taken after the "on" calls, so the two writes expected below belong to the "off" calls
        // alone.
        const int writes = f.settings.writeCount();
        for (int i = 0; i < 2; ++i) {
            manager.setIsEnabled(false);
            QCOMPARE(f.bar.itemsUp(), 0);
            QVERIFY(!manager.isEnabled());
            QVERIFY(!manager.isShown());
            QCOMPARE(f.settings.stored().value(SettingsKeys::showInMenuBar), QVariant(false));
        }
        QCOMPARE(f.settings.writeCount(), writes + 2);
        // Two calls with true and two with false, although only the third changes the value.
        QCOMPARE(changes.count(), 4);
    }

    void showInMenuBarDecidesTheStart_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("stored true") << QVariant(true) << true;
        QTest::newRow("stored false") << QVariant(false) << false;
    }

    void showInMenuBarDecidesTheStart() {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        Fixture f;
        // An invalid variant stands for a key that was never written; storing it would not test
        // the default.
        if (stored.isValid())
            f.settings.setValue(SettingsKeys::showInMenuBar, stored);
        // Made ahead of the manager so that anything the view model writes falls before the count
        // is taken.
        f.make(false);
        const int writes = f.settings.writeCount();
        const MenuBarManager& manager = f.makeManager();
        QCOMPARE(manager.isEnabled(), shown);
        QCOMPARE(f.bar.itemsUp(), shown ? 1 : 0);
        QCOMPARE(f.settings.writeCount(), writes); // a start only reads the choice
    }

    // Shown means a tray has the item, not only that it was asked for.
    void noTrayMeansNotShown() {
        Fixture f;
        // Has to come before the manager is made, because the item is put up during its
        // construction.
        f.bar.setTrayThere(false);
        const MenuBarManager& manager = f.makeManager();
        // The user's choice stays on although nothing is visible: the two answers are independent.
        QVERIFY(manager.isEnabled());
        QVERIFY(!manager.isShown());
    }

    void choosingASetLaunchesIt() {
        Fixture f;
        f.store(setsOf({{"Work"}, {"Play"}}));
        f.makeManager();
        // The path names the submenu by its title without the " >" that marks it in the lines.
        QVERIFY(f.bar.item()->trigger(QStringLiteral("All Sets/Play")));
        QVERIFY(!f.viewModel->appSets().at(1).lastLaunchDate); // the launch starts later
        // Waiting turns the event loop, which lets the launch begin and stamp the set.
        QTRY_VERIFY(f.viewModel->appSets().at(1).lastLaunchDate.has_value());
        QVERIFY(!f.viewModel->appSets().at(0).lastLaunchDate);
        // The launched set moves to the top of the menu.
        QCOMPARE(f.bar.item()->lines().first(), QStringLiteral("Play"));
    }

    void choosingASetUnderQuitAppsQuitsItsApplications() {
        Fixture f;
        FakeCloser closer(f.clock);
        AppSet work = makeSet(QStringLiteral("Work"), {QStringLiteral("org.example.Mail")});
        AppSet play = makeSet(QStringLiteral("Play"), {QStringLiteral("org.example.Game")});
        f.store({work, play});
        ViewModelServices services = f.services(false);
        // The closer has to be in the services before the view model is constructed. makeManager
        // then finds a view model and does not replace it.
        services.closer = &closer;
        f.viewModel = std::make_unique<TrovendaleViewModel>(services);
        closer.run(QStringLiteral("org.example.Mail"));
        closer.run(QStringLiteral("org.example.Game"));
        f.makeManager();

        QVERIFY(f.bar.item()->trigger(QStringLiteral("Quit Apps/Play")));
        // The quit begins from the event loop, but its waits run on the fake clock, which stands
        // still until the next line. The running state can therefore be seen here.
        QTRY_VERIFY(f.viewModel->isQuitting(play.id));
        f.clock.runUntilIdle();
        // Mail is running as well but belongs to the other set, so it must not be asked.
        QCOMPARE(closer.askedIds(), QStringList{QStringLiteral("org.example.Game")});
        QVERIFY(!f.viewModel->isQuitting(play.id));
        // Launching stays one click: nothing was launched or stamped.
        QVERIFY(!f.viewModel->appSets().at(1).lastLaunchDate);
    }

    void aSetItemAfterTheViewModelIsGoneDoesNothing() {
        Fixture f;
        f.store(setsOf({{"Work"}}));
        f.makeManager();
        // The manager and its menu outlive the view model here, so the entry can still be chosen.
        f.viewModel.reset();
        QVERIFY(f.bar.item()->trigger(QStringLiteral("Work")));
        // Gives work put off by the click a chance to run against the missing view model; reaching
        // the end without a crash is the result.
        QCoreApplication::processEvents();
    }

    void commandsReachTheirReceivers() {
        Fixture f;
        MenuBarManager& manager = f.makeManager();
        QSignalSpy opens(&manager, &MenuBarManager::openAppRequested);
        QSignalSpy quits(&manager, &MenuBarManager::quitRequested);
        QStringList posted;
        // The name is captured by copy because the loop variable is gone by the time a message
        // arrives.
        for (const QString& name :
             {Notifications::launchSelectedSet, Notifications::showPreferences})
            f.notifications.addObserver(name, &manager,
                                        [&posted, name](const QVariantMap&) { posted << name; });

        FakeStatusBar::Item* item = f.bar.item();
        QVERIFY(item->trigger(QStringLiteral("Open Vantorelle")));
        // Activating the item itself asks for the same thing as the Open entry, hence two
        // requests.
        item->handlers().activated();
        QCOMPARE(opens.count(), 2);
        QVERIFY(item->trigger(QStringLiteral("Launch Selected Set")));
        QVERIFY(item->trigger(QStringLiteral("Preferences...")));
        QCOMPARE(posted,
                 QStringList({Notifications::launchSelectedSet, Notifications::showPreferences}));
        // Quitting is only requested by a signal, so the test process goes on and can count it.
        QVERIFY(item->trigger(QStringLiteral("Quit")));
        QCOMPARE(quits.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMenuBarManager)
#include "tst_menubarmanager.moc"
