/*
 * Drives the main window with clicks, keys and menu actions, and checks the outcome in the
 * widgets, in the view model and in the stored sets. The fixture f ties these together: a test
 * stores its sets, opens the window on them, may select one, and then acts. Some changes take
 * effect at once and others in a later turn of the event loop, so plain checks and the waiting
 * QTRY_ macros are not interchangeable; several tests pin down that very difference. After a
 * dialog closes, the window is made active again where the next step depends on the focus.
 */
#include "SetNames.h"
#include "WindowTest.h"
#include "state/AppCatalogModel.h"
#include "state/AppSetListModel.h"
#include "state/NameRules.h"
#include "state/SetMembersModel.h"
#include "ui/app/KeyMonitor.h"
#include "ui/app/LoadingOverlay.h"
#include "ui/app/WelcomePage.h"
#include "ui/app/WindowActions.h"
#include "ui/controls/DeleteConfirmationDialog.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/NameInputField.h"
#include "ui/controls/SearchField.h"
#include "ui/detail/AppSetDetailView.h"
#include "ui/picker/AppGrid.h"
#include "ui/picker/AppGridView.h"
#include "ui/picker/AppPickerDialog.h"
#include "ui/picker/NewSetDialog.h"
#include "ui/picker/SelectionStatus.h"
#include "ui/sets/DetailColumn.h"
#include "ui/sets/RenameDialog.h"
#include "ui/sets/SetSidebar.h"
#include "ui/tray/ProgramIcon.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QToolButton>
#include <sys/stat.h>

namespace {

// Lists the tiles a user could see, in row order. A hidden section gives an empty list whatever
// its model holds. isHidden() asks only for the view's own flag, so a section counts as shown even
// while its sheet is not yet on the screen.
QStringList bundleIds(AppGridView* view) {
    QStringList ids;
    if (view->isHidden())
        return ids;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        ids << view->model()->index(row, 0).data(AppCatalogModel::BundleIdRole).toString();
    return ids;
}

// Replaces the field's text through key events, as typing does: the first key overwrites the
// selection. An empty text would send no key at all and leave the old text in place, so Backspace
// removes the selection instead.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// QTest offers a key press to the shortcuts before it delivers it to the widget, so a key sent
// here may run a command of the window instead of reaching the target.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(target, Qt::Key(key), modifiers);
}
} // namespace

class TestMainWindow : public WindowTest {
    Q_OBJECT

    NewSetDialog* openNewSet() {
        // Goes through the menu's action, so the sheet opens the way the command opens it. Callers
        // check the result for null.
        f->window->actions().newSet->trigger();
        return f->shownNewSetSheet();
    }

private Q_SLOTS:
    // Nothing is stored before opening, which is what leads to the welcome page. The test then
    // follows one set from the sheet to storage, to the sidebar and detail column, and through
    // undo and redo.
    void firstStartCreatesTheFirstSet() {
        MainWindow& window = f->open();
        QVERIFY(window.showsWelcome());
        QTest::mouseClick(window.welcomePage()->createButton(), Qt::LeftButton);
        NewSetDialog* sheet = window.newSetSheet();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QVERIFY(sheet->windowModality() == Qt::WindowModal);
        QTRY_VERIFY(sheet->nameField()->lineEdit()->hasFocus());
        // The spaces around the name are dropped when the set is made: "  Work  " is typed and
        // "Work" is stored.
        QTest::keyClicks(sheet->nameField()->lineEdit(), "  Work  ");
        WindowFixture::clickIndex(
            sheet->grid()->availableView(),
            WindowFixture::tileOf(sheet->grid()->availableView(), "org.example.Mail"));
        QCOMPARE(f->viewModel->selectedApps(), QStringList({"org.example.Mail"}));
        QVERIFY(sheet->createButton()->isEnabled());
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);

        // The set exists at once; the sheet closes and the page changes one turn later.
        QCOMPARE(names(f->storage.load()), QStringList({"Work"}));
        QVERIFY(window.showsWelcome());
        QCoreApplication::processEvents();
        QTRY_VERIFY(!window.showsWelcome());
        QTRY_VERIFY(!window.newSetSheet());
        QTRY_VERIFY(f->viewModel->selectedSet());
        QCOMPARE(f->viewModel->selectedSet()->name, QStringLiteral("Work"));
        QCOMPARE(f->settings.value("hasLaunched").toBool(), true);
        // Creating the set uses up the choice, so the next sheet would start with nothing
        // selected.
        QVERIFY(f->viewModel->selectedApps().isEmpty());
        QCOMPARE(window.sidebar()->list()->currentIndex().row(), 0);
        QCOMPARE(window.detailColumn()->face(), DetailColumn::Face::selectedSet);
        QCOMPARE(window.detailColumn()->detailView()->heading()->fullText(),
                 QStringLiteral("Work"));

        // Edit > Undo removes the created set, and Redo brings it back.
        QVERIFY(window.actions().undo->isEnabled());
        QCOMPARE(window.actions().undo->text(), QStringLiteral("Undo New Set"));
        QVERIFY(!window.actions().redo->isEnabled());
        window.actions().undo->trigger();
        // Undo takes effect later than the call, so both storage and the state of Redo are waited
        // for.
        QTRY_VERIFY(f->storage.load().isEmpty());
        QCOMPARE(window.detailColumn()->face(), DetailColumn::Face::noSets);
        QTRY_VERIFY(window.actions().redo->isEnabled());
        QCOMPARE(window.actions().redo->text(), QStringLiteral("Redo New Set"));
        window.actions().redo->trigger();
        QTRY_COMPARE(names(f->storage.load()), QStringList({"Work"}));
    }

    // Two conditions meet in these columns. The button needs an acceptable name and at least one
    // chosen application, while the warning and the checkmark judge the name alone: "Fresh"
    // without a pick has its checkmark but a disabled button.
    void createSetEnabling_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("checkmark");
        QTest::newRow("empty name") << "" << true << false << false << false;
        QTest::newRow("spaces only") << "   " << true << false << false << false;
        QTest::newRow("an existing name") << "Work Apps" << true << false << true << false;
        QTest::newRow("nothing selected") << "Fresh" << false << false << false << true;
        QTest::newRow("a new name") << " Fresh " << true << true << false << true;
        // Names are compared in two ways. An exact match blocks creation, but "work apps" beside
        // "Work Apps" only warns: the button stays enabled and the checkmark is withheld.
        QTest::newRow("differs only in case") << "work apps" << true << true << true << false;
    }
    void createSetEnabling() {
        QFETCH(QString, name);
        QFETCH(bool, pick);
        QFETCH(bool, enabled);
        QFETCH(bool, warning);
        QFETCH(bool, checkmark);
        f->store({makeSet("Work Apps")});
        f->open();
        NewSetDialog* sheet = openNewSet();
        QVERIFY(sheet);
        typeInto(sheet->nameField()->lineEdit(), name);
        // The pick is made in the view model and not by a click, so the button has to follow the
        // model's choice.
        if (pick)
            f->viewModel->toggleSelectedApp("org.example.Files");
        QCOMPARE(sheet->createButton()->isEnabled(), enabled);
        QCOMPARE(sheet->nameField()->showsWarning(), warning);
        QCOMPARE(!sheet->nameField()->checkmark()->isHidden(), checkmark);
        if (warning)
            QCOMPARE(sheet->nameField()->warning()->text(),
                     QStringLiteral("An app set with this name already exists"));
        // Focus in the field: the accent border; a valid name keeps it after the focus leaves.
        QVERIFY(sheet->nameField()->showsAccentBorder());
        sheet->searchField()->lineEdit()->setFocus();
        // Once the focus has left, the border depends on the checkmark, not on the button. " Fresh
        // " keeps it, while "work apps" loses it although that set can be created.
        QCOMPARE(sheet->nameField()->showsAccentBorder(), checkmark);
        if (enabled) {
            QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
            QTRY_VERIFY(!f->window->newSetSheet());
            // A new set goes to the end of the list with its name trimmed, so " Fresh " is found
            // last as "Fresh".
            QCOMPARE(names(f->viewModel->appSets()).last(), NameRules::trimmed(name));
        }
    }

    // Follows the match counter through typing, a change of the installed applications, clearing
    // and selection, first in the sheet for a new set and then in the picker, where the set's own
    // members are left out of the count.
    void searchAndCountsInBothSheets() {
        const AppSet work = makeSet("Work", {"org.example.Mail"});
        f->store({work});
        f->open();
        NewSetDialog* sheet = openNewSet();
        SearchField* search = sheet->searchField();
        // With no search text there is neither a counter nor a button to clear it.
        QVERIFY(search->countLabel()->isHidden() && search->clearButton()->isHidden());
        QTest::keyClicks(search->lineEdit(), "ma");
        // Mail by name; Terminal has no "ma"; nothing else.
        QCOMPARE(bundleIds(sheet->grid()->availableView()), QStringList({"org.example.Mail"}));
        QCOMPARE(search->countLabel()->text(), QStringLiteral("1 match"));
        // The letter is added to what is already there, so the search is now "max", which fits
        // none of the default applications.
        QTest::keyClicks(search->lineEdit(), "x");
        QVERIFY(!sheet->grid()->noResults()->isHidden());
        QCOMPARE(sheet->grid()->noResultsMessage()->text(),
                 QStringLiteral("No applications match 'max'"));
        QCOMPARE(search->countLabel()->text(), QStringLiteral("0 matches"));
        // An application installed meanwhile counts at once.
        QList<AppInfo> apps = WindowFixture::defaultApps();
        apps.append(WindowFixture::app("Maxima", "org.example.Maxima"));
        f->viewModel->setInstalledApps(apps);
        // "Maxima" matches "max" regardless of case, so the count goes from 0 to 1 without any new
        // typing, and back to 0 when the default list returns.
        QTRY_COMPARE(search->countLabel()->text(), QStringLiteral("1 match"));
        f->viewModel->setInstalledApps(WindowFixture::defaultApps());
        QTRY_COMPARE(search->countLabel()->text(), QStringLiteral("0 matches"));
        QTest::mouseClick(sheet->grid()->clearSearchButton(), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        // The button in the grid hands the focus back to the field, so the user can go on typing.
        QVERIFY(search->lineEdit()->hasFocus());
        // By bundle identifier, in any case: every application.
        QTest::keyClicks(search->lineEdit(), "EXAMPLE");
        QCOMPARE(search->countLabel()->text(), QStringLiteral("5 matches"));
        f->viewModel->toggleSelectedApp("org.example.Files");
        QCOMPARE(search->countLabel()->text(),
                 QStringLiteral("5 matches")); // selected ones count too
        // Escape with text clears the search; the next one closes the sheet.
        QTest::keyClick(search->lineEdit(), Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QVERIFY(f->window->newSetSheet());
        QTest::keyClick(search->lineEdit(), Qt::Key_Escape);
        QTRY_VERIFY(!f->window->newSetSheet());
        // A dismissal keeps the unfinished pick for the next sheet.
        QCOMPARE(f->viewModel->selectedApps(), QStringList({"org.example.Files"}));

        // The picker counts only what it offers: the set's own Mail is not offered.
        f->select(work);
        f->window->actions().addApplications->trigger();
        AppPickerDialog* picker = f->window->pickerSheet();
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QTest::keyClicks(picker->searchField()->lineEdit(), "EXAMPLE");
        // Five applications match "EXAMPLE" by identifier; the set already holds Mail, so four are
        // offered and counted.
        QCOMPARE(picker->searchField()->countLabel()->text(), QStringLiteral("4 matches"));
        QVERIFY(!bundleIds(picker->grid()->availableView()).contains("org.example.Mail"));
    }

    // A tile belongs to exactly one of two sections, chosen or available. The test moves tiles by
    // click, by the view model and by Space, and compares the section headers, which follow the
    // search, with the status line, which does not.
    void tilesMoveBetweenSections() {
        f->open();
        NewSetDialog* sheet = openNewSet();
        AppGrid* grid = sheet->grid();
        // With nothing chosen there is only one section to show, so neither header is needed.
        QVERIFY(grid->selectedHeader()->isHidden() && grid->availableHeader()->isHidden());
        QCOMPARE(bundleIds(grid->availableView()).size(), 5);
        WindowFixture::clickIndex(
            grid->availableView(),
            WindowFixture::tileOf(grid->availableView(), "org.example.Terminal"));
        QCOMPARE(bundleIds(grid->selectedView()), QStringList({"org.example.Terminal"}));
        QCOMPARE(grid->selectedHeader()->text(), QStringLiteral("1 Selected"));
        QVERIFY(!grid->availableHeader()->isHidden());
        QCOMPARE(bundleIds(grid->availableView()).size(), 4);
        QVERIFY(!sheet->status()->isHidden());
        QCOMPARE(sheet->status()->text(), QStringLiteral("1 app selected"));
        // Space toggles the current tile back; the header counts only matches of the search.
        f->viewModel->toggleSelectedApp("org.example.Files");
        QTest::keyClicks(sheet->searchField()->lineEdit(), "term");
        // Terminal and Files are both chosen, but only Terminal matches "term". The header counts
        // 1 and the status line below counts 2.
        QCOMPARE(grid->selectedHeader()->text(), QStringLiteral("1 Selected"));
        QCOMPARE(sheet->status()->text(), QStringLiteral("2 apps selected"));
        grid->selectedView()->setFocus();
        // Space acts on the current tile, so giving the view the focus is not enough; the tile has
        // to be made current first.
        grid->selectedView()->setCurrentIndex(
            WindowFixture::tileOf(grid->selectedView(), "org.example.Terminal"));
        QTest::keyClick(grid->selectedView(), Qt::Key_Space);
        // Terminal has left the choice. Files stays chosen although the search hides its tile, so
        // filtering does not alter the selection.
        QCOMPARE(f->viewModel->selectedApps(), QStringList({"org.example.Files"}));
        QCOMPARE(bundleIds(grid->availableView()), QStringList({"org.example.Terminal"}));
        // Tiles name their application and report their checked state.
        QVERIFY(!WindowFixture::tileOf(grid->selectedView(), "org.example.Files")
                     .isValid()); // hidden by the search
        // Escape clears the search, which brings the tile of Files back before its accessible
        // state is read.
        QTest::keyClick(sheet->searchField()->lineEdit(), Qt::Key_Escape);
        // Reads what a screen reader would get for one row. A view or row without an accessible
        // interface yields an empty name and false, so the comparison fails with a message instead
        // of following a null pointer.
        const auto tileNamed = [](AppGridView* view, int row) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
            QAccessibleInterface* tile = list ? list->child(row) : nullptr;
            return tile ? std::make_pair(tile->text(QAccessible::Name), bool(tile->state().checked))
                        : std::make_pair(QString(), false);
        };
        QCOMPARE(tileNamed(grid->selectedView(), 0), std::make_pair(QStringLiteral("Files"), true));
        QCOMPARE(tileNamed(grid->availableView(), 0),
                 std::make_pair(QStringLiteral("Calculator"), false));
        // Cancel differs from dismissing the sheet with Escape, which keeps the unfinished choice
        // for the next sheet.
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!f->window->newSetSheet());
        QVERIFY(f->viewModel->selectedApps().isEmpty()); // Cancel empties the choice
    }

    // Opening the picker clears an earlier choice, and Undo brings that choice back once the
    // picker is closed. The rest follows additions until the set holds every application.
    void pickerHidesTheSetsAppsAndUndoRestoresTheChoice() {
        const AppSet work = makeSet("Work", {"org.example.Mail", "org.example.Files"});
        f->store({work});
        f->open();
        f->select(work);
        // Stands for a choice left over from earlier; it has to be in place before the picker
        // opens, since the opening is what clears it.
        f->viewModel->setSelectedApps({"org.example.Terminal"});
        f->window->actions().addApplications->trigger();
        AppPickerDialog* picker = f->window->pickerSheet();
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QCOMPARE(picker->windowTitle(), QStringLiteral("Add Applications to \"Work\""));
        QVERIFY(f->viewModel->selectedApps().isEmpty()); // cleared on opening
        // Of the five default applications two are members of the set, so three remain, listed in
        // order of name.
        QCOMPARE(bundleIds(picker->grid()->availableView()),
                 QStringList(
                     {"org.example.Calculator", "org.example.Terminal", "org.example.TextEditor"}));
        // Nothing is chosen yet, so there is nothing to add.
        QVERIFY(!picker->addButton()->isEnabled());
        QTest::keyClick(picker, Qt::Key_Escape);
        QTRY_VERIFY(!f->window->pickerSheet());
        // Closing by key has to reset the view model's flag as well, or model and window would
        // disagree about the picker being open.
        QVERIFY(!f->viewModel->showingAppPicker());
        f->window->actions().undo->trigger();
        QTRY_COMPARE(f->viewModel->selectedApps(), QStringList({"org.example.Terminal"}));

        // Adding: the choice joins the set.
        f->window->actions().addApplications->trigger();
        picker = f->window->pickerSheet();
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        WindowFixture::clickIndex(
            picker->grid()->availableView(),
            WindowFixture::tileOf(picker->grid()->availableView(), "org.example.Calculator"));
        QTest::mouseClick(picker->addButton(), Qt::LeftButton);
        QTRY_VERIFY(!f->window->pickerSheet());
        // An added application goes after the existing members, whose order is kept.
        QCOMPARE(f->storage.load().first().applications,
                 QStringList({"org.example.Mail", "org.example.Files", "org.example.Calculator"}));
        // Everything in the set: the picker says so.
        f->viewModel->addApplications(work.id, {"org.example.Terminal", "org.example.TextEditor"});
        // Mail, Files and Calculator were in the set, and the call above added the last two of the
        // five, so the picker has nothing left to offer. Its message then differs from the one for
        // a search without matches.
        f->window->actions().addApplications->trigger();
        picker = f->window->pickerSheet();
        QVERIFY(picker);
        QCOMPARE(picker->grid()->noResultsMessage()->text(),
                 QStringLiteral("All matching applications are already in this set"));
    }

    // Takes the dialog through its four endings: kept by button, renamed by Return, refused
    // because the name is taken, and renamed after the refused name was edited.
    void renameDialog() {
        const AppSet work = makeSet("Work");
        f->store({work, makeSet("Play")});
        f->open();
        f->select(work);
        f->window->actions().renameSet->trigger();
        RenameDialog* dialog = f->window->renameDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Work"));
        typeInto(dialog->nameField(), "   ");
        // Three spaces trim to nothing, and an empty name cannot be accepted.
        QVERIFY(!dialog->renameButton()->isEnabled());
        QTest::mouseClick(dialog->keepButton(), Qt::LeftButton);
        QTRY_VERIFY(!f->window->renameDialog());
        // The dialog mirrors a state in the view model; leaving without a rename has to clear that
        // too.
        QVERIFY(!f->viewModel->editingSet());
        QCOMPARE(names(f->storage.load()), QStringList({"Work", "Play"}));

        // The command opens the dialog again; Return renames.
        f->window->actions().renameSet->trigger();
        dialog = f->window->renameDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        typeInto(dialog->nameField(), " Office ");
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        QTRY_VERIFY(!f->window->renameDialog());
        // " Office " was typed and is stored trimmed. The set keeps its place at the front of the
        // list.
        QCOMPARE(names(f->storage.load()), QStringList({"Office", "Play"}));
        // A taken name: the error alert, and nothing renamed.
        f->window->openRenameDialog(f->viewModel->appSets().at(0));
        dialog = f->window->renameDialog();
        typeInto(dialog->nameField(), "Play");
        QTest::mouseClick(dialog->renameButton(), Qt::LeftButton);
        // The dialog stays, with the typed name and the reason under it.
        QCOMPARE(f->window->renameDialog(), dialog);
        QVERIFY(dialog->isVisible());
        // The dialog reports the refusal in its own line, so no alert opens on top of it. A
        // refusal in the sidebar's editor does raise the alert.
        QVERIFY(!f->window->errorAlert());
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Play"));
        QVERIFY(dialog->problemLine()->isVisibleTo(dialog));
        QCOMPARE(dialog->problemLine()->text(),
                 QStringLiteral("An app set named \"Play\" already exists"));
        // Any edit withdraws the reason, as it spoke of the old text. The keys are added to
        // "Play", and the resulting "Playground" is free, so Return succeeds.
        QTest::keyClicks(dialog->nameField(), "ground");
        QVERIFY(dialog->problemLine()->isHidden());
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        QTRY_VERIFY(!f->window->renameDialog());
        QCOMPARE(names(f->storage.load()), QStringList({"Playground", "Play"}));
    }

    // Renames a set in the editor inside its sidebar row. The editor has to survive a loss of
    // focus and an update of the sets underneath it; only Return or Escape ends it here.
    void inPlaceRename() {
        const AppSet work = makeSet("Work");
        f->store({work, makeSet("Play")});
        MainWindow& window = f->open();
        QListView* list = window.sidebar()->list();
        const QModelIndex first = window.setModel().index(0);
        WindowFixture::doubleClickIndex(list, first);
        auto* editor = list->findChild<QLineEdit*>();
        QTRY_VERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("Work"));
        // A screen reader finds the editor as its row's child, with a name.
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(list)->child(first.row());
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Work"));
        // The editor is the row's only accessible child, and it is there only while editing: the
        // count is back to 0 after the rename.
        QCOMPARE(row->childCount(), 1);
        QAccessibleInterface* field = row->child(0);
        QCOMPARE(field->object(), editor);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Name"));
        QCOMPARE(field->text(QAccessible::Value), QStringLiteral("Work"));
        QCOMPARE(row->indexOfChild(field), 0);
        // Losing the focus does not end the editing, nor does a launch-time change of the set.
        typeInto(editor, "Deep Work");
        // Moves the focus to another control and lets pending events run, so that an editor
        // closing on focus loss would be gone by the next check.
        window.sidebar()->createButton()->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(list->findChild<QLineEdit*>());
        AppSet launched = f->viewModel->appSets().at(0);
        launched.lastLaunchDate = f->clock.now();
        // Only the launch date differs, so the list model has to update the row in place. A model
        // reset would make the item view close its editors and lose the typed text.
        f->viewModel->setAppSets({launched, f->viewModel->appSets().at(1)});
        editor = list->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Deep Work"));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(names(f->storage.load()), QStringList({"Deep Work", "Play"}));
        QTRY_COMPARE(QAccessible::queryAccessibleInterface(list)->child(0)->childCount(), 0);
        // Escape cancels; F2 opens the editor too.
        list->setFocus();
        // The key acts on the current row, so the second set, "Play", is the one being edited from
        // here on.
        list->setCurrentIndex(window.setModel().index(1));
        QTest::keyClick(list, Qt::Key_F2);
        editor = list->findChild<QLineEdit*>();
        QTRY_VERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, "Games");
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(names(f->storage.load()), QStringList({"Deep Work", "Play"}));
        // Undo puts the old name back.
        window.actions().undo->trigger();
        // The undone step is the rename to "Deep Work", although the cancelled edit of "Play" came
        // later: an edit ended by Escape leaves nothing to undo.
        QTRY_COMPARE(names(f->storage.load()), QStringList({"Work", "Play"}));
    }

    // Every command acts on the selected set as it is now: renamed in place,
    // with an application removed, duplicated, then deleted.
    void theCommandsActOnTheSetAsItIsNow() {
        const AppSet zed = makeSet("Zed", {"org.example.Files", "org.example.Mail",
                                           "org.example.Terminal", "org.example.TextEditor"});
        f->store({zed, makeSet("Play")});
        MainWindow& window = f->open();
        f->select(zed);
        // A QPointer turns null when its widget is destroyed. A rebuilt pane is therefore noticed
        // later even if the new one were placed at the same address, which a plain pointer could
        // not tell.
        QPointer<AppSetDetailView> pane = window.detailColumn()->detailView();
        QVERIFY(pane);

        QListView* list = window.sidebar()->list();
        list->setFocus();
        list->setCurrentIndex(window.setModel().index(0));
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = list->findChild<QLineEdit*>();
        QTRY_VERIFY(editor && editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, "Zeta");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(names(f->storage.load()), QStringList({"Zeta", "Play"}));
        QCOMPARE(window.detailColumn()->detailView(), pane.data()); // followed, not rebuilt
        QCOMPARE(pane->heading()->fullText(), QStringLiteral("Zeta"));
        QCOMPARE(f->viewModel->selectedSet()->name, QStringLiteral("Zeta"));

        window.actions().renameSet->trigger();
        QVERIFY(window.renameDialog());
        // The dialog starts from the new name, not from the "Zed" the set had when it was
        // selected.
        QCOMPARE(window.renameDialog()->nameField()->text(), QStringLiteral("Zeta"));
        window.renameDialog()->reject();
        QTRY_VERIFY(!window.renameDialog());

        pane->list()->setFocus();
        pane->list()->setCurrentIndex(pane->members()->index(0));
        QTest::keyClick(pane->list(), Qt::Key_Delete);
        // The set started with four applications, and Delete in the pane removes the current one
        // from the set, not the set itself.
        QCOMPARE(f->storage.load().at(0).applications.size(), 3);
        QCOMPARE(pane->members()->rowCount(), 3);

        window.actions().duplicateSet->trigger();
        QList<AppSet> stored = f->storage.load();
        // The copy goes to the end of the list and gets a number after the name of its source.
        QCOMPARE(names(stored), QStringList({"Zeta", "Play", "Zeta 2"}));
        // The copy holds the three applications left after the removal, not the four the set was
        // first stored with.
        QCOMPARE(stored.at(2).applications, stored.at(0).applications);

        window.actions().deleteSet->trigger();
        DeleteConfirmationDialog* dialog = window.deleteConfirmation();
        QVERIFY(dialog);
        QCOMPARE(dialog->question(), QStringLiteral("Are you sure you want to delete \"Zeta\"?"));
        // The count comes from the set as it is now, so the question has to speak of three
        // applications.
        QVERIFY2(dialog->explanation().contains("3 applications"),
                 qPrintable(dialog->explanation()));
        dialog->accept();
        QTRY_VERIFY(!window.deleteConfirmation());
        QCOMPARE(names(f->storage.load()), QStringList({"Play", "Zeta 2"}));
        // Deleting the selected set does not move the selection to a neighbour. Two sets remain,
        // yet none is selected, and the set commands are disabled.
        QVERIFY(!f->viewModel->selectedSetId());
        QCOMPARE(window.detailColumn()->face(), DetailColumn::Face::noSelection);
        QVERIFY(!window.actions().duplicateSet->isEnabled());
    }

    // A long name is cut with an ellipsis in the pane's title; the sidebar
    // keeps its width.
    void aLongNameIsElidedAndTheSidebarKeepsItsWidth() {
        const AppSet shortName = makeSet("Work");
        const AppSet longName =
            makeSet(QString("Everything for the quarterly report ").repeated(6));
        f->store({shortName, longName});
        MainWindow& window = f->open();
        f->select(shortName);
        // The width is taken with the short name selected, as the value that the long one must not
        // change.
        const int sidebarWidth = window.sidebar()->width();
        f->select(longName);
        QCoreApplication::processEvents();
        ElidedLabel* heading = window.detailColumn()->detailView()->heading();
        // U+2026 is the ellipsis. The label has two texts: text() is what fits on the screen,
        // fullText() the whole name, and the accessible name must be the whole one.
        QVERIFY2(heading->text().endsWith(QChar(0x2026)), qPrintable(heading->text()));
        QCOMPARE(heading->fullText(), longName.name);
        QCOMPARE(heading->accessibleName(), longName.name);
        QCOMPARE(window.sidebar()->width(), sidebarWidth);
    }

    void aboutShowsTheProgramsIcon() {
        MainWindow& window = f->open();
        window.actions().about->trigger();
        QMessageBox* about = window.aboutBox();
        QVERIFY(about);
        QCOMPARE(about->icon(), QMessageBox::NoIcon); // not the generic information sign
        const QImage shown = about->iconPixmap().toImage();
        QVERIFY(!shown.isNull());
        // Images in different pixel formats do not compare equal, so both are brought to one
        // format before their pixels are compared.
        QCOMPARE(
            shown.convertToFormat(QImage::Format_ARGB32),
            ProgramIcon::icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32));
        about->close();
    }

    // A launch's time stamp shows in the pane at once.
    void theLastLaunchShowsWithoutChoosingTheSetAgain() {
        const AppSet work = makeSet("Work");
        f->store({work});
        MainWindow& window = f->open();
        f->select(work);
        AppSetDetailView* pane = window.detailColumn()->detailView();
        QVERIFY(pane->lastLaunchLine()->isHidden());
        // waitFor runs an event loop until the task is done, so the pane can be checked right
        // after it without further waiting.
        QCoro::waitFor(f->viewModel->launchAppSet(work)); // stamped, though nothing can launch here
        QVERIFY(!pane->lastLaunchLine()->isHidden());
        QVERIFY(pane->lastLaunchLine()->text().startsWith("Last launched: "));
        // The line appeared in the pane that was already there; the launch did not cause it to be
        // rebuilt.
        QCOMPARE(window.detailColumn()->detailView(), pane);
    }

    // In the rename editor the field's own keys edit the text; a refused
    // name keeps the editor open with what was typed.
    void theRenameEditorKeepsItsKeysAndItsText() {
        const AppSet work = makeSet("Work");
        f->store({work, makeSet("Play")});
        MainWindow& window = f->open();
        f->select(work);
        QListView* list = window.sidebar()->list();
        list->setFocus();
        list->setCurrentIndex(window.setModel().index(0));
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = list->findChild<QLineEdit*>();
        QTRY_VERIFY(editor && editor->hasFocus());
        // On the list this key opens the picker; in the editor it has to select the text.
        sendKey(editor, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(editor->selectedText(), QStringLiteral("Work"));
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, " Day");
        // The text is "Work Day" at this point, and the key deletes back to the start of the last
        // word, leaving "Work ". With "Day" typed again, Home and Ctrl+Delete then remove the
        // first word, leaving "Day".
        sendKey(editor, Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("Work "));
        QTest::keyClicks(editor, "Day");
        QTest::keyClick(editor, Qt::Key_Home);
        sendKey(editor, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("Day"));
        // None of the three keys sent to the editor ran as a command on the selected set.
        QVERIFY(!window.pickerSheet() && !window.deleteConfirmation());

        editor->setText(QStringLiteral("Play"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(window.errorAlert());
        QCOMPARE(window.errorAlert()->text(),
                 QStringLiteral("An app set named \"Play\" already exists"));
        QCOMPARE(list->findChild<QLineEdit*>(), editor);
        QCOMPARE(editor->text(), QStringLiteral("Play"));
        window.errorAlert()->accept();
        QTRY_VERIFY(!window.errorAlert());
        // The alert was a window of its own, so the main window has to be active again before the
        // editor can take the focus and the keys.
        f->reactivate();
        editor->setFocus();
        // The refused text was kept, so these keys extend "Play" to "Playtime", which no other set
        // has.
        QTest::keyClicks(editor, "time");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(names(f->storage.load()), QStringList({"Playtime", "Play"}));

        // Outside the editor the keys keep their set commands.
        list->setFocus();
        sendKey(list, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(window.pickerSheet());
    }

    // The focus stays on a tile that Space or a click moved to the other
    // section, never on the sheet's buttons.
    void theFocusFollowsAToggledTile() {
        const AppSet work = makeSet("Work", {"org.example.Files"});
        f->store({work});
        f->open();
        NewSetDialog* sheet = openNewSet();
        QTest::keyClicks(sheet->nameField()->lineEdit(), "Team");
        // The key goes to whatever has the focus, so these steps also check the tab order: name
        // field, search field, then the available tiles.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->searchField()->lineEdit());
        QTest::keyClicks(sheet->searchField()->lineEdit(), "mail");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        AppGrid* grid = sheet->grid();
        QCOMPARE(QApplication::focusWidget(), grid->availableView());
        // Gives the current tile of the focused grid view, or an empty string when the focus is
        // anywhere else, such as on a button.
        const auto focusedTile = [] {
            auto* view = qobject_cast<AppGridView*>(QApplication::focusWidget());
            return view ? view->currentIndex().data(AppCatalogModel::BundleIdRole).toString()
                        : QString();
        };
        // Each Space moves the Mail tile to the other section, and the next one is sent to
        // wherever the focus went. After three presses the tile is in the chosen section, so Mail
        // is selected at the end.
        for (AppGridView* expected :
             {grid->selectedView(), grid->availableView(), grid->selectedView()}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCOMPARE(QApplication::focusWidget(), expected);
            QCOMPARE(focusedTile(), QStringLiteral("org.example.Mail"));
        }
        QVERIFY(f->window->newSetSheet());
        // A Space that had gone to a button or a field would have closed the sheet or changed the
        // name.
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Team"));
        QCOMPARE(f->viewModel->selectedApps(), QStringList({"org.example.Mail"}));
        sheet->reject();
        QTRY_VERIFY(!f->window->newSetSheet());

        // The picker, by a click: the only match leaves the section it was in.
        f->reactivate();
        f->select(work);
        f->window->actions().addApplications->trigger();
        AppPickerDialog* picker = f->window->pickerSheet();
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QTest::keyClicks(picker->searchField()->lineEdit(), "term");
        AppGridView* available = picker->grid()->availableView();
        WindowFixture::clickIndex(available,
                                  WindowFixture::tileOf(available, "org.example.Terminal"));
        // The search leaves Terminal as the only tile, so the click empties the section that was
        // clicked; the focus has to go where the tile went.
        QCOMPARE(QApplication::focusWidget(), picker->grid()->selectedView());
        QCOMPARE(focusedTile(), QStringLiteral("org.example.Terminal"));
    }

    // Shift+F10 opens the focused row's menu, as the Menu key does.
    void shiftF10OpensTheRowsMenu_data() {
        QTest::addColumn<bool>("inPane");
        QTest::newRow("sidebar") << false;
        QTest::newRow("pane") << true;
    }
    void shiftF10OpensTheRowsMenu() {
        QFETCH(bool, inPane);
        const AppSet work = makeSet("Work");
        f->store({work});
        MainWindow& window = f->open();
        f->select(work);
        // The two lists have different pointer types, and the conditional operator needs a common
        // one, hence the cast.
        QListView* list = inPane ? window.detailColumn()->detailView()->list()
                                 : static_cast<QListView*>(window.sidebar()->list());
        list->setFocus();
        // The menu belongs to the current row, so a row has to be current before the key is sent.
        list->setCurrentIndex(list->model()->index(0, 0));
        sendKey(list, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(!menu->actions().isEmpty());
        // An open popup grabs mouse and keyboard, so it is closed before the test ends.
        menu->close();
    }

    // Each row is a way to ask for deletion of the selected set; all of them have to lead to the
    // same confirmation.
    void deletionAlwaysAsks_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("context menu") << "menu";
        QTest::newRow("Set menu") << "command";
        QTest::newRow("Ctrl+Delete") << "ctrl-delete";
        QTest::newRow("Ctrl+Backspace") << "ctrl-backspace";
        QTest::newRow("Delete in the sidebar") << "delete";
    }
    void deletionAlwaysAsks() {
        QFETCH(QString, from);
        const AppSet work = makeSet("Work", {"org.example.Files"});
        f->store({work, makeSet("Play")});
        MainWindow& window = f->open();
        f->select(work);
        QListView* list = window.sidebar()->list();
        list->setFocus();
        // Performs one request in the way the row names; it runs twice, once to be declined and
        // once to be confirmed. The QCOMPARE inside returns from this lambda only, so after a
        // mismatch the test goes on and stops where it finds no dialog.
        const auto ask = [&] {
            if (from == "menu") {
                QMenu* menu = window.sidebar()->contextMenuFor(work);
                QAction* item = menu->actions().last();
                QCOMPARE(item->text(), QStringLiteral("Delete..."));
                item->trigger();
            } else if (from == "command") {
                window.actions().deleteSet->trigger();
            } else if (from == "ctrl-delete") {
                sendKey(list, Qt::Key_Delete, Qt::ControlModifier);
            } else if (from == "ctrl-backspace") {
                sendKey(list, Qt::Key_Backspace, Qt::ControlModifier);
            } else {
                sendKey(list, Qt::Key_Delete, Qt::NoModifier);
            }
        };
        ask();
        DeleteConfirmationDialog* dialog = window.deleteConfirmation();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->question(), QStringLiteral("Are you sure you want to delete \"Work\"?"));
        // One application is written in the singular; the same text counts several in the plural.
        QCOMPARE(
            dialog->explanation(),
            QStringLiteral("This app set contains 1 application. Edit > Undo brings it back."));
        QTest::keyClick(dialog, Qt::Key_Escape); // Keep Set
        QTRY_VERIFY(!window.deleteConfirmation());
        QVERIFY(!f->viewModel->setToDelete());
        // Declining leaves both sets stored.
        QCOMPARE(f->storage.load().size(), 2);

        // The confirmation was a separate window, so the main window is made active again before
        // the list takes the focus for the second request.
        f->reactivate();
        list->setFocus();
        ask();
        dialog = window.deleteConfirmation();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::keyClick(dialog, Qt::Key_Return); // Delete Set
        QTRY_VERIFY(!window.deleteConfirmation());
        QCOMPARE(names(f->storage.load()), QStringList({"Play"}));
        QVERIFY(!f->viewModel->selectedSet());
        // Sets left, none selected: the list to choose from and "No Selection".
        QCOMPARE(window.detailColumn()->face(), DetailColumn::Face::noSelection);
    }

    // The list shown in the detail column when no set is selected treats Delete differently from
    // the sidebar: the current set goes at once, without a confirmation.
    void detailListDeletesAtOnce() {
        f->store({makeSet("Work"), makeSet("Play")});
        MainWindow& window = f->open();
        f->viewModel->setSelectedSet(std::nullopt);
        QCOMPARE(window.detailColumn()->face(), DetailColumn::Face::noSelection);
        QListView* list = window.detailColumn()->setList();
        list->setFocus();
        list->setCurrentIndex(window.setModel().index(1));
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(!window.deleteConfirmation());
        QCOMPARE(names(f->storage.load()), QStringList({"Work"}));
        WindowFixture::clickIndex(list, window.setModel().index(0));
        // A click in this list selects within the same turn, hence the plain comparison; a click
        // in the sidebar takes effect only on the next one.
        QCOMPARE(window.detailColumn()->face(), DetailColumn::Face::selectedSet);
    }

    // The same editing keys go to a text field in the window while no set is selected, and to the
    // set commands once one is. An open sheet takes them back for its own fields.
    void keyMonitorActsOnlyWithASelectedSet() {
        const AppSet work = makeSet("Work");
        f->store({work});
        MainWindow& window = f->open();
        // A text field of the window holding the focus.
        auto* field = new QLineEdit(QStringLiteral("some text"), window.detailColumn());
        // A child added to a window that is already shown stays hidden until it is shown itself,
        // and a hidden widget cannot take the focus.
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        f->viewModel->setSelectedSet(std::nullopt);
        sendKey(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QStringLiteral("some text")); // the field's own Select All
        // End drops the selection made by Ctrl+A. Without it the next key would delete the whole
        // text and not just the last word, which turns "some text" into "some ".
        sendKey(field, Qt::Key_End, Qt::NoModifier);
        sendKey(field, Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("some ")); // the field deleted a word
        QVERIFY(!window.pickerSheet() && !window.deleteConfirmation());

        f->select(work);
        field->setFocus();
        sendKey(field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        // The key opened the picker and did not reach the field as well, so nothing there is
        // selected.
        QVERIFY(field->selectedText().isEmpty());
        QVERIFY(window.pickerSheet());
        QVERIFY(QTest::qWaitForWindowExposed(window.pickerSheet()));
        // With the sheet open the keys are the sheet's: no second sheet, no confirmation.
        QLineEdit* search = window.pickerSheet()->searchField()->lineEdit();
        QTest::keyClicks(search, "ab");
        sendKey(search, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(search->selectedText(), QStringLiteral("ab"));
        sendKey(search, Qt::Key_Backspace, Qt::ControlModifier);
        QVERIFY(!window.deleteConfirmation());
        QTest::mouseClick(window.pickerSheet()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!window.pickerSheet());

        f->reactivate();
        field->setFocus();
        sendKey(field, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(window.deleteConfirmation());
        // The field kept its text: the key was used for the set and not for editing.
        QCOMPARE(field->text(), QStringLiteral("some "));
    }

    // The commands of the Set menu are enabled exactly while a set is selected, also when the
    // selection comes from a click in the sidebar.
    void setMenuFollowsTheSelection() {
        const AppSet work = makeSet("Work");
        f->store({work});
        MainWindow& window = f->open();
        WindowActions& a = window.actions();
        const QList<QAction*> setItems{a.launchSet, a.renameSet, a.duplicateSet, a.addApplications,
                                       a.deleteSet};
        f->viewModel->setSelectedSet(std::nullopt);
        for (QAction* item : setItems)
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        // A click in the sidebar selects on the next turn, and enables all five.
        WindowFixture::clickIndex(window.sidebar()->list(), window.setModel().index(0));
        // The click has been handled, but the view model does not know of the selection until the
        // event loop turns; the check after it waits for that.
        QVERIFY(!f->viewModel->selectedSet());
        QTRY_VERIFY(f->viewModel->selectedSet());
        for (QAction* item : setItems)
            QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        // The order counts: Qt shows the first shortcut of an action beside its menu item.
        QCOMPARE(a.deleteSet->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Backspace),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete)}));
        // Duplicate from the menu is not undone by Edit > Undo.
        a.duplicateSet->trigger();
        QCOMPARE(names(f->storage.load()), QStringList({"Work", "Work 2"}));
        // The copy is stored, yet Undo has nothing to offer, unlike after creating a set in the
        // sheet.
        QTRY_VERIFY(!a.undo->isEnabled());
    }

    // Qt fires neither of two shortcuts that share a key in one window.
    void everyKeySequenceHasOneOwnerPerWindow() {
        const AppSet work = makeSet("Work");
        f->store({work});
        MainWindow& window = f->open();
        f->select(work);
        window.openNewSetSheet();
        window.openDeleteConfirmation(work);
        window.openRenameDialog(work);
        // The sheets are opened together and each is checked as a window of its own, so one key
        // may serve different purposes in different windows.
        QList<QWidget*> windows{&window, window.newSetSheet(), window.deleteConfirmation(),
                                window.renameDialog()};
        for (QWidget* top : windows) {
            // Counts the owners of each key by its written form; any count above 1 fails.
            QMap<QString, int> owners;
            const auto count = [&](const QList<QKeySequence>& keys) {
                for (const QKeySequence& key : keys)
                    owners[key.toString()] += 1;
            };
            QList<QWidget*> widgets = top->findChildren<QWidget*>();
            // findChildren() leaves out the widget it is called on, and actions may be attached to
            // the window itself.
            widgets.prepend(top);
            // One action can sit on several widgets, such as a menu and the window. The set counts
            // it once, so that it does not look like a clash with itself.
            QSet<QAction*> actions;
            for (QWidget* widget : widgets) {
                if (widget != top && widget->isWindow())
                    continue;
                for (QAction* action : widget->actions())
                    actions.insert(action);
                // Buttons hold their shortcut outside the actions, for example one made from an
                // ampersand in their text, so they are counted separately.
                if (auto* button = qobject_cast<QAbstractButton*>(widget);
                    button && !qobject_cast<QToolButton*>(button) && !button->shortcut().isEmpty())
                    count({button->shortcut()});
            }
            for (QAction* action : actions)
                count(action->shortcuts());
            for (QShortcut* shortcut : top->findChildren<QShortcut*>())
                count(shortcut->keys());
            // The message gives the window's title and the key, since the loop alone would not
            // tell which pair clashed.
            for (auto it = owners.cbegin(); it != owners.cend(); ++it)
                QVERIFY2(it.value() == 1, qPrintable(top->windowTitle() + ": " + it.key()));
        }
    }

    // Screen readers hear a name for every control: its text, placeholder or tooltip.
    void everyControlHasAnAccessibleName() {
        const AppSet work = makeSet("Work");
        f->store({work});
        MainWindow& window = f->open();
        f->select(work);
        window.openNewSetSheet();
        f->viewModel->toggleSelectedApp("org.example.Files");
        f->viewModel->setShowingAppPicker(false);
        for (QWidget* top : QList<QWidget*>{&window, window.newSetSheet()}) {
            for (QWidget* widget : top->findChildren<QWidget*>()) {
                // Leaves out what a keyboard user cannot reach: hidden widgets, those that take no
                // focus, and anything that is not a button, a text field or an item view.
                if (widget->isHidden() || widget->focusPolicy() == Qt::NoFocus ||
                    !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                      qobject_cast<QAbstractItemView*>(widget)))
                    continue;
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
                QVERIFY(face);
                // A control without a name has little else to be known by, so the message gives
                // its class and object name.
                QVERIFY2(!face->text(QAccessible::Name).isEmpty(),
                         qPrintable(QString::fromLatin1(widget->metaObject()->className()) + " " +
                                    widget->objectName()));
            }
        }
        QAccessibleInterface* sidebar =
            QAccessible::queryAccessibleInterface(window.sidebar()->list());
        // The rows of a list need names as well, not just the list.
        QCOMPARE(sidebar->child(0)->text(QAccessible::Name), QStringLiteral("Work"));
    }

    // The sidebar's "Quit Apps": unavailable while the set is being quit, and
    // an alert naming what still runs at the end.
    void quitAppsFromTheSidebar() {
        const AppSet work = makeSet("Work", {"org.example.Files", "org.example.Mail"});
        f->store({work});
        // Only Files is set up as running, and it goes on running after the request. That is why
        // the alert names it alone although Mail is in the set too.
        f->closer.run(QStringLiteral("org.example.Files"), ApplicationCloser::Request::terminate,
                      -1);
        MainWindow& window = f->open();
        // Looks the item up again for each check, so that its state is the one at that moment.
        // Returns null if the menu has no such item; the cast gives that return the same type as
        // the one in the loop, which a lambda without a declared return type requires.
        const auto quitItem = [&] {
            QMenu* menu = window.sidebar()->contextMenuFor(work);
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Quit Apps"))
                    return action;
            }
            return static_cast<QAction*>(nullptr);
        };
        QAction* item = quitItem();
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QTRY_VERIFY(f->viewModel->isQuitting(work.id));
        QVERIFY(!quitItem()->isEnabled());

        // Running the fake clock dry brings the quit to its end, including its waiting time,
        // without the test having to wait for real.
        f->clock.runUntilIdle();
        QMessageBox* alert = window.errorAlert();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Still running after being asked to quit: Files"));
        // With the quit over, the set can be asked again, even though an application is still
        // running.
        QVERIFY(quitItem()->isEnabled());
    }

    // The alert follows the error held in the view model: setting one opens it, and dismissing it
    // has to clear the error, or the model would still report it.
    void errorAlertAndItsDismissal() {
        MainWindow& window = f->open();
        f->viewModel->setError(TrovendaleError::appSetNotFound());
        QMessageBox* alert = window.errorAlert();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QCOMPARE(alert->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(alert->text(), f->viewModel->error()->errorDescription());
        QCOMPARE(alert->buttons().size(), 1);
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        QTRY_VERIFY(!window.errorAlert());
        QVERIFY(!f->viewModel->error());
    }

    // The overlay has to cover the whole central area and lie on top of whichever page is showing,
    // also when the page changes while loading goes on.
    void overlayWhileLoading() {
        MainWindow& window = f->open();
        QVERIFY(window.overlay()->isHidden());
        f->viewModel->setIsLoading(true);
        QVERIFY(window.overlay()->isVisible());
        QCOMPARE(window.overlay()->geometry(), window.centralWidget()->rect());
        QVERIFY(window.showsWelcome()); // it covers the welcome page too
        // childAt() returns the topmost widget at a point, which tests the stacking and not just
        // the size. The hit may be a widget inside the overlay, so its descendants are accepted
        // too.
        QWidget* top = window.centralWidget()->childAt(window.centralWidget()->rect().center());
        QVERIFY(top == window.overlay() || window.overlay()->isAncestorOf(top));
        f->viewModel->setIsFirstLaunch(false); // and the split view
        top = window.centralWidget()->childAt(QPoint(10, 200));
        QVERIFY(top == window.overlay() || window.overlay()->isAncestorOf(top));
        f->viewModel->setIsLoading(false);
        QVERIFY(window.overlay()->isHidden());
    }

    void windowKeepsItsSize() {
        MainWindow& window = f->open();
        QVERIFY(window.minimumSize() == QSize(900, 600));
        // Larger than the minimum in both directions, so the value read back cannot be the
        // minimum.
        window.resize(1111, 777);
        window.close();
        // A second reader on the same path sees only what the window has already written by the
        // time close() returned.
        WindowStateFile reread(f->stateDir.filePath("state.conf"));
        QCOMPARE(reread.windowSize(), std::optional<QSize>(QSize(1111, 777)));
        // The size belongs to the state file alone and must not appear among the settings.
        QVERIFY(!f->settings.contains("window/size"));
    }

    // Whatever is in the state file's place: the window neither waits on it
    // nor replaces anything but a regular file (through a link, as a dotfiles folder keeps it).
    void theStateFileIsReadAndReplacedOnlyAsARegularFile_data() {
        QTest::addColumn<QString>("found");
        QTest::newRow("link to a regular file") << "link";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/null") << "null";
        QTest::newRow("folder") << "folder";
    }
    void theStateFileIsReadAndReplacedOnlyAsARegularFile() {
        QFETCH(QString, found);
        const QString path = f->stateDir.filePath("state.conf");
        const QString real = f->stateDir.filePath("dotfiles/state.conf");
        if (found == "link") {
            QDir().mkpath(f->stateDir.filePath("dotfiles"));
            QFile file(real);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Only this case supplies a stored size; the others leave the window with its default
            // one.
            file.write("[window]\nsize=@Size(1234 765)\n");
            file.close();
            QVERIFY(QFile::link(real, path));
        } else if (found == "fifo") {
            // Opening a FIFO for reading normally blocks until something opens it for writing, and
            // here nothing does. A window that simply opened the path would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (found == "null") {
            QVERIFY(QFile::link("/dev/null", path));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        // lstat() describes the entry at the path itself and does not follow a link, so type and
        // inode here are those of the link, FIFO or folder.
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &before), 0);
        MainWindow& window = f->open(); // returns: nothing waits for a writer
        // The size stored, or the default one, as far as the screen has room.
        const QSize wanted = found == "link" ? QSize(1234, 765) : QSize(1000, 680);
        // The minimum is applied last and so wins over the screen. On a screen with 800x600
        // available, 1000x680 is cut to 800x600 and then widened to 900x600.
        QCOMPARE(window.size(), wanted.boundedTo(window.screen()->availableGeometry().size())
                                    .expandedTo(window.minimumSize()));
        window.resize(1111, 777);
        // Closing is the moment the size is saved, so anything done to the entry at the path has
        // happened before the second lstat().
        window.close();
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT); // still what it was
        // The type alone would not show a replacement by an entry of the same kind; a new entry
        // would normally have another inode.
        QCOMPARE(after.st_ino, before.st_ino);
        // The new size went through the link into the file it points to, while the link itself
        // stayed in place.
        if (found == "link")
            QCOMPARE(WindowStateFile(real).windowSize(), std::optional<QSize>(QSize(1111, 777)));
        // stat() on the device confirms that it is still a character device: saving through the
        // link did not put a regular file in its place.
        struct stat null {};
        QVERIFY(::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode));
    }

    // A stored size larger than the screen (an edited file) is cut to the screen.
    void aStoredSizeBeyondTheScreenIsCut() {
        // The oversized value is written with the same class the window reads it with, before the
        // window is opened.
        WindowStateFile(f->stateDir.filePath("state.conf")).setWindowSize(QSize(30000, 30000));
        MainWindow& window = f->open();
        const QSize available = window.screen()->availableGeometry().size();
        // The limit is the larger of the screen and the minimum size, since on a very small screen
        // the window still keeps its minimum.
        QVERIFY2(window.width() <= std::max(available.width(), window.minimumWidth()) &&
                     window.height() <= std::max(available.height(), window.minimumHeight()),
                 qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
