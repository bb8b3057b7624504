/*
 * Drives the pane that shows one application set with clicks, key presses and triggered actions,
 * then checks both what the pane displays and what the view model now holds. A typical test builds
 * a DetailFixture, passes a set to open() and gets back the view, which stays tied to the
 * fixture's view model, so a change made on either side must show on the other. Launches and quits
 * advance on the fixture's fake clock: turn() delivers pending events so that the busy state can
 * be seen, and runUntilIdle() then carries the work to its end. Sheets go away through the event
 * loop, so tests wait for their pointer to become null before reading on. Two table-driven tests
 * cover the summary line of a row and the wording of relative dates.
 */
#include "DetailFixture.h"
#include "EnglishPlurals.h"
#include "state/SetMembersModel.h"
#include "ui/config/AppLaunchConfigView.h"
#include "ui/controls/BusyIndicator.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/EmptyStateView.h"
#include "ui/controls/UiStyle.h"
#include "ui/detail/LaunchOrderDialog.h"
#include "ui/detail/MemberRowDelegate.h"
#include "ui/detail/RelativeDate.h"
#include "ui/picker/AppPickerDialog.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
const QString files = QStringLiteral("org.example.Files");
const QString mail = QStringLiteral("org.example.Mail");
const QString terminal = QStringLiteral("org.example.Terminal");
// Stands for a member with no installed application: its row shows the bare identifier and "Not
// installed".
const QString gone = QStringLiteral("org.example.Uninstalled");

// The name "Work" and the fixed start time are relied on by later checks, such as the heading and
// the picker's title. The order of the identifiers is kept as given, which matters once a set is
// launched manually.
AppSet setOf(const QStringList& apps, const QList<AppLaunchConfig>& configs = {}) {
    return AppSet::create(QStringLiteral("Work"), apps, FakeClock::defaultStart(), configs);
}

// Reads the display text from top to bottom, so one comparison checks names, order and row count
// together.
QStringList names(const QAbstractItemModel& model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.index(row, 0).data().toString());
    return result;
}

// Gives an invalid index when the set does not hold the identifier. An index is only good until
// the model changes, so tests look the row up again after an edit instead of keeping an old one.
QModelIndex rowOf(const AppSetDetailView& view, const QString& bundleId) {
    const int row = view.members()->rowOf(bundleId);
    return row < 0 ? QModelIndex() : view.members()->index(row, 0);
}

// Matches the whole text of an action, and returns null when there is none. Tests use that null as
// proof that a menu does not offer the command.
QAction* menuItem(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// One pass may post events that only a later pass delivers, hence three. The fake clock is not
// advanced here, so work waiting on it stays unfinished.
void turn() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace

// Every test that opens a view makes its own fixture, so no set, error or undo step carries over
// to the next one. A slot ending in _data fills the table for the slot of the same name, which
// then runs once for each row.
class TestDetailView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots, and runs none of them if it fails. Setting
    // the style and icon theme here keeps button geometry and colours from depending on the
    // desktop's own settings.
    void initTestCase() {
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        // Texts with a count, such as "3 links" and "5 minutes ago", are compared word for word
        // further down, so nothing else is run when the plural forms cannot be installed.
        QVERIFY(EnglishPlurals::install());
    }

    void rowsAreSortedByNameWithMissingMembersLastByID() {
        DetailFixture f;
        AppSetDetailView& view =
            f.open(setOf({terminal, gone, mail, QStringLiteral("org.example.Nothing"), files}));
        // Stays attached to the model for the rest of the test, so the insertion below is also
        // checked for correct model signals; a broken rule is reported as a test failure.
        QAbstractItemModelTester tester(view.members(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Installed members come first, by name. The two missing ones follow by identifier, where
        // "org.example.Nothing" precedes "org.example.Uninstalled"; they are given in the opposite
        // order above.
        QCOMPARE(names(*view.members()),
                 QStringList({"Files", "Mail", "Terminal", "org.example.Nothing", gone}));
        const QModelIndex missing = rowOf(view, gone);
        QCOMPARE(missing.data(SetMembersModel::SummaryTextRole).toString(),
                 QStringLiteral("Not installed"));
        QVERIFY(missing.data(SetMembersModel::SummarySymbolRole).toString().isEmpty());
        f.accepting.insert(gone);
        // A missing member shows no symbol on its button even when its identifier is among the
        // accepting ones.
        QVERIFY(!view.rowDelegate()->showsSymbol(missing));

        // The list follows the set as it is now; the order is by character code.
        f.viewModel->addApplications(view.appSet().id, {QStringLiteral("org.example.calculator")});
        // "calc" comes after "Terminal" because a lower-case c (99) has a higher code than a
        // capital T (84). A comparison that ignored case would put it first.
        QCOMPARE(names(*view.members()),
                 QStringList({"Files", "Mail", "Terminal", "calc", "org.example.Nothing", gone}));
    }

    void summaryLine_data() {
        QTest::addColumn<QString>("bundleId");
        // Chooses the kind of launch action built from the items: true for links, false for files.
        QTest::addColumn<bool>("links");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("symbol"); // empty: no summary line
        QTest::addColumn<QString>("text");
        QTest::newRow("one link with a host")
            << files << true << QStringList{"https://example.com/inbox?x=1"} << "link"
            << "example.com";
        // Text without a host is shown as it stands.
        QTest::newRow("a bare word") << files << true << QStringList{"notes"} << "link"
                                     << "notes";
        // The count covers every item, the bare "c" included, and the symbol changes once there is
        // more than one.
        QTest::newRow("three links")
            << files << true << QStringList{"https://a.org", "https://b.org", "c"}
            << "link.badge.plus"
            << "3 links";
        // An action with an empty list gives the same blank summary as a row with nothing to say.
        QTest::newRow("no links") << files << true << QStringList{} << ""
                                  << "";
        // A single file is shown by its last path component, without the folders.
        QTest::newRow("one file") << files << false << QStringList{"/home/u/Documents/report.txt"}
                                  << "doc"
                                  << "report.txt";
        QTest::newRow("two files")
            << files << false << QStringList{"/a/one.txt", "/b/two.txt"} << "doc.on.doc"
            << "2 files";
        QTest::newRow("no files") << files << false << QStringList{} << ""
                                  << "";
        // For this application and for the utility below, a link gives no summary at all, although
        // the set holds one. The last row shows that a file for the same calculator is still
        // summarised.
        QTest::newRow("calculator link")
            << "org.example.calculator" << true << QStringList{"https://example.com"} << ""
            << "";
        QTest::newRow("utility link")
            << "org.utility.Disks" << true << QStringList{"https://example.com"} << ""
            << "";
        QTest::newRow("calculator file")
            << "org.example.calculator" << false << QStringList{"/tmp/sum.txt"} << "doc"
            << "sum.txt";
    }
    void summaryLine() {
        QFETCH(QString, bundleId);
        QFETCH(bool, links);
        QFETCH(QStringList, items);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        DetailFixture f;
        const LaunchAction action = links ? LaunchAction::urls(items) : LaunchAction::files(items);
        QList<AppInfo> apps = DetailFixture::defaultApps();
        // The "utility link" row needs this application to be installed. Were it missing, the row
        // would read "Not installed" and not blank.
        apps.append(
            DetailFixture::app(QStringLiteral("Disks"), QStringLiteral("org.utility.Disks")));
        AppSetDetailView& view = f.open(setOf({bundleId}, {{bundleId, action}}), apps);
        const QModelIndex row = rowOf(view, bundleId);
        QCOMPARE(row.data(SetMembersModel::SummarySymbolRole).toString(), symbol);
        QCOMPARE(row.data(SetMembersModel::SummaryTextRole).toString(), text);
    }

    // Covers the three things that depend on a member's configuration: the symbol, the tooltip and
    // the request sent when the button is used.
    void configurationButtonFollowsTheSet() {
        DetailFixture f;
        f.accepting.insert(mail);
        AppSetDetailView& view =
            f.open(setOf({files, mail}, {{mail, LaunchAction::urls({"https://mail.example"})}}));
        const QModelIndex mailRow = rowOf(view, mail);
        const QModelIndex filesRow = rowOf(view, files);
        // Mail is both accepting and configured, while Files is neither.
        QVERIFY(view.rowDelegate()->showsSymbol(mailRow));
        QVERIFY(!view.rowDelegate()->showsSymbol(filesRow));
        QCOMPARE(MemberRowDelegate::buttonToolTip(mailRow), QStringLiteral("Edit Configuration"));
        QCOMPARE(MemberRowDelegate::buttonToolTip(filesRow), QStringLiteral("Add Configuration"));

        // The button opens the sheet whether or not it shows its symbol.
        QSignalSpy requests(&view, &AppSetDetailView::configurationRequested);
        // visualRect() is in viewport coordinates, so the click has to be sent to the viewport and
        // not to the list itself.
        const QRect button = MemberRowDelegate::buttonRect(view.list()->visualRect(filesRow));
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).value<AppInfo>().bundleIdentifier, files);
        // The second argument is true here for Files, which has no configuration, and false below
        // for Mail, which has one.
        QCOMPARE(requests.at(0).at(1).toBool(), true);

        // Ctrl+, configures the selected row.
        view.list()->setCurrentIndex(mailRow);
        view.configureAction()->trigger();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).at(0).value<AppInfo>().bundleIdentifier, mail);
        QCOMPARE(requests.at(1).at(1).toBool(), false);

        // A configuration saved elsewhere changes the tooltip at once.
        f.viewModel->saveLaunchConfig({files, LaunchAction::files({"/tmp/a.txt"})},
                                      view.appSet().id);
        // The row is looked up afresh because the save may have changed the model since filesRow
        // was taken.
        QCOMPARE(MemberRowDelegate::buttonToolTip(rowOf(view, files)),
                 QStringLiteral("Edit Configuration"));
    }

    // In a right-to-left layout the button is on the row's left, and only a
    // click there configures the row.
    void theConfigurationButtonMirrors() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({files, mail}));
        // The direction has to be set before the row is measured, or the rectangles would belong
        // to the old layout.
        view.setLayoutDirection(Qt::RightToLeft);
        const QRect row = view.list()->visualRect(rowOf(view, files));
        const QRect button = MemberRowDelegate::buttonRect(row, Qt::RightToLeft);
        QVERIFY(button.right() < row.center().x());
        QSignalSpy requests(&view, &AppSetDetailView::configurationRequested);
        // Where the button is left to right: the application's icon now.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {},
                          MemberRowDelegate::buttonRect(row).center());
        // buttonRect() without a direction gives the left-to-right place, on the other side of the
        // row. A click there must not ask for a configuration.
        QCOMPARE(requests.size(), 0);
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).value<AppInfo>().bundleIdentifier, files);
    }

    // A screen reader finds an installed row's configuration button as the
    // row's child, named as its tooltip; pressing it opens the sheet.
    void theConfigurationButtonIsInTheAccessibilityTree() {
        DetailFixture f;
        AppSetDetailView& view = f.open(
            setOf({files, mail, gone}, {{mail, LaunchAction::urls({"https://mail.example"})}}));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.list());
        QVERIFY(list);
        // The missing member counts as a child too, so children and model rows can share the same
        // numbers.
        QCOMPARE(list->childCount(), 3);
        // Finds an accessible row through its model row, which relies on both being in the same
        // order.
        const auto rowOfApp = [&](const QString& bundleId) {
            return list->child(view.members()->rowOf(bundleId));
        };
        QAccessibleInterface* mailRow = rowOfApp(mail);
        QCOMPARE(mailRow->role(), QAccessible::ListItem);
        // The spoken name joins the application's name and its summary text, so the link is
        // announced as well.
        QCOMPARE(mailRow->text(QAccessible::Name), QStringLiteral("Mail, mail.example"));
        QCOMPARE(list->indexOfChild(mailRow), view.members()->rowOf(mail));
        QCOMPARE(mailRow->childCount(), 1);
        QAccessibleInterface* button = mailRow->child(0);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Edit Configuration"));
        QCOMPARE(button->parent(), mailRow);
        QCOMPARE(mailRow->indexOfChild(button), 0);
        const QRect drawn =
            MemberRowDelegate::buttonRect(view.list()->visualRect(rowOf(view, mail)));
        // Accessible rectangles are in screen coordinates and buttonRect() is in viewport
        // coordinates, so the viewport's origin on the screen is added before comparing.
        QCOMPARE(button->rect(), drawn.translated(view.list()->viewport()->mapToGlobal(QPoint())));
        QCOMPARE(rowOfApp(files)->child(0)->text(QAccessible::Name),
                 QStringLiteral("Add Configuration"));
        // Not installed: there is nothing to configure.
        QCOMPARE(rowOfApp(gone)->childCount(), 0);

        QAccessibleActionInterface* actions = button->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // Goes through the accessibility interface with no mouse event, as assistive software
        // would.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(view.configSheet());
        QCOMPARE(view.configSheet()->windowTitle(), QStringLiteral("Launch Mail with..."));
        view.configSheet()->reject();
        QTRY_VERIFY(!view.configSheet());
    }

    // Follows a configuration from the sheet into the stored set and on to the row's summary, then
    // checks that closing the sheet by reject() changes nothing.
    void configurationSheetSavesIntoTheSet() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({files, mail}));
        view.list()->setCurrentIndex(rowOf(view, mail));
        view.configureAction()->trigger();
        AppLaunchConfigView* sheet = view.configSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Launch Mail with..."));
        const AppLaunchConfig config{mail, LaunchAction::urls({"https://mail.example"})};
        // Emits the sheet's signal directly and fills in no fields, so this tests only how the
        // view handles a saved configuration.
        Q_EMIT sheet->saved(config);
        QTRY_VERIFY(!view.configSheet());
        QCOMPARE(f.current(view.appSet()).launchConfigs, QList<AppLaunchConfig>{config});
        QCOMPARE(rowOf(view, mail).data(SetMembersModel::SummaryTextRole).toString(),
                 QStringLiteral("mail.example"));

        // Cancelling keeps what the set holds.
        view.configureAction()->trigger();
        QVERIFY(view.configSheet());
        view.configSheet()->reject();
        QTRY_VERIFY(!view.configSheet());
        QCOMPARE(f.current(view.appSet()).launchConfigs, QList<AppLaunchConfig>{config});
    }

    void launchOrderIsChosenAndEdited() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({terminal, files, mail}));
        QCOMPARE(view.orderButton()->text(), QStringLiteral("Alphabetical"));
        // A set starts out alphabetical, where there is no order to edit. The action becomes
        // available once Manual is chosen.
        QVERIFY(!view.editOrderAction()->isEnabled());
        view.manualAction()->trigger();
        QCOMPARE(f.current(view.appSet()).launchOrder, AppSet::LaunchOrder::manual);
        QCOMPARE(view.orderButton()->text(), QStringLiteral("Manual"));
        QVERIFY(view.editOrderAction()->isEnabled());

        view.editOrderAction()->trigger();
        LaunchOrderDialog* sheet = view.orderSheet();
        QVERIFY(sheet);
        QListWidget* list = sheet->list();
        // The sheet starts from the order stored in the set, with Terminal first, and not from the
        // alphabetical order.
        QCOMPARE(list->item(0)->text(), QStringLiteral("Terminal"));
        list->setFocus();
        list->setCurrentRow(0);
        // Alt with an arrow moves the application, and a plain arrow only moves the selection.
        // From Terminal, Files, Mail the first two presses give Files, Mail, Terminal, and the
        // third changes nothing. Up then selects Mail, and Alt+Up moves it above Files, giving
        // Mail, Files, Terminal.
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier); // already last
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(sheet->applications(), QStringList({mail, files, terminal}));
        sheet->saveButton()->click();
        QTRY_VERIFY(!view.orderSheet());
        QCOMPARE(f.current(view.appSet()).applications, QStringList({mail, files, terminal}));
        // A manual order is shown as it launches.
        QCOMPARE(names(*view.members()), QStringList({"Mail", "Files", "Terminal"}));

        // One undo takes back the whole edit, however many moves were made in the sheet.
        f.undoManager.undo();
        turn();
        QCOMPARE(f.current(view.appSet()).applications, QStringList({terminal, files, mail}));
    }

    // The button has no text of its own for this order. Choosing Manual while it already reads
    // "Manual" must not overwrite the stored value, but choosing Alphabetical must.
    void mostRecentIsShownAsManual() {
        DetailFixture f;
        AppSet set = setOf({files});
        set.launchOrder = AppSet::LaunchOrder::mostRecent;
        AppSetDetailView& view = f.open(set);
        QCOMPARE(view.orderButton()->text(), QStringLiteral("Manual"));
        view.manualAction()->trigger();
        QCOMPARE(f.current(set).launchOrder, AppSet::LaunchOrder::mostRecent);
        view.alphabeticalAction()->trigger();
        QCOMPARE(f.current(set).launchOrder, AppSet::LaunchOrder::alphabetical);
    }

    void contextMenuRevealsAndRemoves() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({files, gone}));
        // The caller owns the menu that rowMenu() returns. Declared after the fixture, it is
        // destroyed first, while the view still exists.
        std::unique_ptr<QMenu> menu(view.rowMenu(rowOf(view, files)));
        QAction* reveal = menuItem(menu.get(), QStringLiteral("Open Containing Folder"));
        QVERIFY(reveal);
        reveal->trigger();
        // What is passed to the file viewer is the path of the application's desktop entry, not
        // the path of its folder.
        QCOMPARE(f.fileViewer.revealed,
                 QStringList{QStringLiteral("/apps/org.example.Files.desktop")});
        QVERIFY(!f.viewModel->error());
        // With no application that opens folders, the user is told.
        f.fileViewer.fails = true;
        reveal->trigger();
        QVERIFY(f.viewModel->error());
        QCOMPARE(f.viewModel->error()->errorDescription(),
                 QStringLiteral("No application is installed that opens folders."));
        // Clears the error, so the removal below starts without one.
        f.viewModel->setError(std::nullopt);

        // A member that is not installed has no location, but can be removed.
        std::unique_ptr<QMenu> missingMenu(view.rowMenu(rowOf(view, gone)));
        QVERIFY(!menuItem(missingMenu.get(), QStringLiteral("Open Containing Folder")));
        QAction* remove = menuItem(missingMenu.get(), QStringLiteral("Remove from Set"));
        QVERIFY(remove);
        remove->trigger();
        QCOMPARE(f.current(view.appSet()).applications, QStringList{files});
        QCOMPARE(names(*view.members()), QStringList{"Files"});
    }

    void deleteKeyRemovesTheSelectedRow() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({files, mail}));
        view.list()->setFocus();
        view.list()->setCurrentIndex(rowOf(view, mail));
        QTest::keyClick(view.list(), Qt::Key_Delete);
        QCOMPARE(f.current(view.appSet()).applications, QStringList{files});
        // No row is picked again: after the first removal the remaining row has become the current
        // one, so a second Delete empties the set.
        QTest::keyClick(view.list(), Qt::Key_Delete);
        QVERIFY(f.current(view.appSet()).applications.isEmpty());
        QVERIFY(view.showsPlaceholder());
        QCOMPARE(view.placeholder()->title(), QStringLiteral("No Apps Added"));
        // With no members there is nothing to launch or quit, so both buttons are disabled along
        // with the placeholder.
        QVERIFY(!view.launchButton()->isEnabled());
        QVERIFY(!view.quitButton()->isEnabled());
    }

    void launchButtonWhileALaunchRuns() {
        DetailFixture f;
        // Each launched application takes two checks to finish launching.
        f.desktop.setChecksToFinishAfterLaunch(2);
        AppSetDetailView& view = f.open(setOf({files, mail}));
        QToolButton* launch = view.launchButton();
        QCOMPARE(launch->text(), QStringLiteral("Launch Apps"));
        QCOMPARE(launch->toolTip(), QStringLiteral("Launch all applications in this set"));
        QVERIFY(launch->isEnabled());

        QTest::mouseClick(launch, Qt::LeftButton);
        // The launch has begun, but the clock has not moved, so the button is caught while Files
        // is still starting.
        turn();
        QCOMPARE(launch->text(), QStringLiteral("Launching Files"));
        QVERIFY(!launch->isEnabled());
        QVERIFY(view.launchSpinner()->isVisible());

        // The progress is drawn as normal text, not in the disabled colour.
        QCOMPARE(launch->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 launch->palette().color(QPalette::Active, QPalette::ButtonText));

        // Moves the clock until nothing is waiting, which brings both applications through their
        // checks and returns the button to its resting state.
        f.clock.runUntilIdle();
        QCOMPARE(f.desktop.launchedIds(), QStringList({files, mail}));
        QCOMPARE(launch->text(), QStringLiteral("Launch Apps"));
        QVERIFY(launch->isEnabled());
        QVERIFY(!view.launchSpinner()->isVisible());
    }

    // Each launch restyles the button: its text keeps the size it had.
    void launchesKeepTheButtonsFontSize() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({files}));
        QToolButton* launch = view.launchButton();
        const QFont before = launch->font();
        // The expected font is worked out from the application's font for this widget and not from
        // the button's current one, so it is the same in each round.
        const QFont progress =
            UiStyle::font(UiStyle::TextStyle::subheadline, QApplication::font(launch));
        // Several rounds are needed because a size derived from the previous one would drift a
        // little with each launch, which a single round could miss.
        for (int launchCount = 0; launchCount < 3; ++launchCount) {
            QTest::mouseClick(launch, Qt::LeftButton);
            turn();
            QCOMPARE(launch->text(), QStringLiteral("Launching Files"));
            QCOMPARE(launch->font(), progress);
            f.clock.runUntilIdle();
            QCOMPARE(launch->text(), QStringLiteral("Launch Apps"));
            QCOMPARE(launch->font(), before);
        }
    }

    // One application ends when asked and the other does not, so a single run covers both the
    // normal quit and the report of a failure.
    void quitButtonWhileAQuitRuns() {
        DetailFixture f;
        f.closer.run(files);
        f.closer.run(mail, ApplicationCloser::Request::terminate, -1); // will not end
        AppSetDetailView& view = f.open(setOf({files, mail}));
        QToolButton* quit = view.quitButton();
        QCOMPARE(quit->text(), QStringLiteral("Quit Apps"));
        QVERIFY(quit->isEnabled());

        QTest::mouseClick(quit, Qt::LeftButton);
        turn();
        QCOMPARE(quit->text(), QStringLiteral("Quitting Apps..."));
        QVERIFY(!quit->isEnabled());

        f.clock.runUntilIdle();
        // Applications are asked to quit from last to first, the reverse of the order in which the
        // same set launches.
        QCOMPARE(f.closer.askedIds(), QStringList({mail, files}));
        QCOMPARE(quit->text(), QStringLiteral("Quit Apps"));
        // The button becomes usable again even though Mail is still running, so the user can try
        // once more. The error names Mail alone, since Files did end.
        QVERIFY(quit->isEnabled());
        QCOMPARE(f.viewModel->error()->errorDescription(),
                 QStringLiteral("Still running after being asked to quit: Mail"));
    }

    // Members that are not installed still count as members: the pane shows their rows, not the
    // placeholder for an empty set, and leaves launching enabled.
    void setOfMissingApplicationsShowsItsRows() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({gone}));
        QVERIFY(!view.showsPlaceholder());
        QCOMPARE(view.members()->rowCount(), 1);
        QVERIFY(view.launchButton()->isEnabled());
    }

    void headingAndLastLaunchFollowTheSet() {
        DetailFixture f;
        AppSet set = setOf({files});
        // Exactly one day before the fake clock's start, which is why the line reads "yesterday"
        // whatever the real date is.
        set.lastLaunchDate = FakeClock::defaultStart().addDays(-1);
        AppSetDetailView& view = f.open(set);
        QCOMPARE(view.heading()->fullText(), QStringLiteral("Work"));
        QCOMPARE(view.lastLaunchLine()->text(), QStringLiteral("Last launched: yesterday"));
        f.viewModel->renameAppSet(set.id, QStringLiteral("Play"));
        f.viewModel->removeApplication(files, set.id);
        QCOMPARE(view.heading()->fullText(), QStringLiteral("Play"));
        // The list's accessible name contains the set's name, so a rename has to update it
        // together with the heading.
        QCOMPARE(view.list()->accessibleName(), QStringLiteral("Applications in Play"));
        QVERIFY(view.showsPlaceholder());

        // A set that is gone shows the placeholder and cannot be launched.
        DetailFixture other;
        AppSetDetailView& never = other.open(setOf({files}));
        // This set was never launched, so the line is hidden and not left blank.
        QVERIFY(never.lastLaunchLine()->isHidden());
        other.viewModel->deleteAppSets({0});
        QVERIFY(never.showsPlaceholder());
        QVERIFY(!never.launchButton()->isEnabled());
    }

    void addApplicationsOpensThePanesPicker() {
        DetailFixture f;
        AppSetDetailView& view = f.open(setOf({files}));
        QTest::mouseClick(view.addButton(), Qt::LeftButton);
        QVERIFY(view.pickerSheet());
        QCOMPARE(view.pickerSheet()->windowTitle(), QStringLiteral("Add Applications to \"Work\""));
        // The pane opens a picker of its own. The view model's flag for showing one stays false,
        // so no second picker is requested.
        QVERIFY(!f.viewModel->showingAppPicker());
        view.pickerSheet()->reject();
        QTRY_VERIFY(!view.pickerSheet());
    }

    void relativeDates_data() {
        // Positive values lie in the past and negative ones in the future.
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        // Twenty seconds is too short to be counted and reads simply as "now".
        QTest::newRow("now") << qint64(20) << "now";
        QTest::newRow("minutes") << qint64(5 * 60) << "5 minutes ago";
        QTest::newRow("hours") << qint64(2 * 3600) << "2 hours ago";
        // A full day is worded "yesterday", not "24 hours ago" or "1 day ago".
        QTest::newRow("yesterday") << qint64(24 * 3600) << "yesterday";
        QTest::newRow("days") << qint64(3 * 24 * 3600) << "3 days ago";
        // Eight days back is 2 June, which is past the range counted in days and is named by the
        // week.
        QTest::newRow("last week") << qint64(8 * 24 * 3600) << "last week";
        QTest::newRow("in 3 days") << qint64(-3 * 24 * 3600) << "in 3 days";
    }
    void relativeDates() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // A fixed moment is passed in as the present, so the results do not depend on when the
        // tests run. For "in 3 days", taking away the negative number of seconds moves the date
        // forward to 13 June at 15:00.
        const QDateTime now(QDate(2026, 6, 10), QTime(15, 0));
        QCOMPARE(RelativeDate::text(now.addSecs(-secondsAgo), now), text);
    }
};

// Provides main() with the application object that the widgets need. The moc include after it is
// required because a Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDetailView)
#include "tst_detailview.moc"
