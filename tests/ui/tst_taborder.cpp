/*
 * Moves the real keyboard focus through the main window, its sheets and its dialogs, and compares
 * the stops with a list written out by each test. A test puts its window into one state, builds
 * the expected list from that state and hands both to checkTabOrder(). There the list is checked
 * forwards, backwards, and against the controls that the widget tree says can take the focus by
 * Tab. Widgets are compared by their described text, so a failure reads well, but two widgets of
 * one class and one label count as equal.
 */
#include "EntryRulesWorld.h"
#include "WindowTest.h"
#include "ui/app/WelcomePage.h"
#include "ui/app/WindowActions.h"
#include "ui/config/AppLaunchConfigView.h"
#include "ui/controls/DeleteConfirmationDialog.h"
#include "ui/controls/NameInputField.h"
#include "ui/controls/SearchField.h"
#include "ui/detail/AppSetDetailView.h"
#include "ui/picker/AppGrid.h"
#include "ui/picker/AppGridView.h"
#include "ui/picker/AppPickerDialog.h"
#include "ui/picker/NewSetDialog.h"
#include "ui/sets/DetailColumn.h"
#include "ui/sets/RenameDialog.h"
#include "ui/sets/SetSidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace {

// Takes the first text that is not empty: the accessible name, then a button's text, then a line
// edit's placeholder. A plain push button labelled Cancel becomes QPushButton "Cancel"; a widget
// with none of the three keeps empty quotes. Null is accepted because QApplication::focusWidget()
// returns it when nothing has the focus.
QString describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->accessibleName();
    if (name.isEmpty())
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            name = button->text();
    if (name.isEmpty())
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            name = field->placeholderText();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), name);
}

// Keeps the order and the duplicates, so comparing two of these lists compares the Tab order
// itself.
QStringList describe(const QList<QWidget*>& widgets) {
    QStringList result;
    for (const QWidget* widget : widgets)
        result << describe(widget);
    return result;
}

// Every control of the window that Tab should stop at: shown, enabled and
// taking focus by Tab (a widget that hands its focus to another is not one).
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren() also returns the widgets of dialogs parented to this window; the window()
        // test drops them. The policy is tested as a bit: Qt::StrongFocus contains Qt::TabFocus
        // and passes, Qt::ClickFocus does not.
        if (widget->window() == window && widget->isVisibleTo(window) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            stops << widget;
    }
    return stops;
}

// Presses Tab (or Shift+Tab) from the focused widget until the focus comes
// back to it: the stops in the order they were reached, the first one first.
// Fails when a key leaves the focus where it was, takes it out of the window,
// or goes round a loop that does not pass the start.
QList<QWidget*> walk(QWidget* window, bool backwards = false) {
    QList<QWidget*> stops;
    QWidget* start = QApplication::focusWidget();
    // Every failure in here returns an empty list. The expected list is never empty, so the
    // caller's comparison fails as well and the warning explains why.
    if (!start || start->window() != window) {
        qWarning("focus is on %s, outside the window", qPrintable(describe(start)));
        return {};
    }
    stops << start;
    // With n stops the start comes round again on press n, so the limit allows for windows of up
    // to 100 stops.
    for (int step = 0; step < 100; ++step) {
        QWidget* before = QApplication::focusWidget();
        // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab.
        if (backwards)
            QTest::keyClick(before, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(before, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Tested before the stuck case, so a key that leaves the focus on the start gives a list
        // of one stop. The comparison with the expected list tells whether that is right.
        if (now == start)
            return stops; // a window of one stop keeps the focus there
        if (now == before) {
            qWarning("focus stuck on %s", qPrintable(describe(now)));
            return {};
        }
        if (!now || now->window() != window) {
            qWarning("focus left the window from %s", qPrintable(describe(before)));
            return {};
        }
        // Stops A, B, C and then B again would circle for ever without meeting A; the repeat ends
        // the walk at once.
        if (stops.contains(now)) {
            qWarning("focus loops back to %s without the start", qPrintable(describe(now)));
            return {};
        }
        stops << now;
    }
    qWarning("focus did not come back");
    return {};
}

// Walks the window's Tab order both ways from the first stop: it must be
// `expected`, and hold every control that takes the focus by Tab.
void checkTabOrder(QWidget* window, const QList<QWidget*>& expected) {
    // Activation arrives through the event loop, and the focus widget is that of the active
    // window, so nothing can be measured before this holds. A failed check returns from this
    // function only, not from the test that called it.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    // The list must hold at least one widget. The next line makes sure the focus really landed
    // there, and was not refused or passed on to another widget.
    expected.first()->setFocus(Qt::TabFocusReason);
    QCOMPARE(describe(QApplication::focusWidget()), describe(expected.first()));
    QCOMPARE(describe(walk(window)), describe(expected));
    // walk() puts its start first in both directions, so A, B, C is expected backwards as A, C, B.
    QList<QWidget*> reversed{expected.first()};
    for (qsizetype i = expected.size() - 1; i > 0; --i)
        reversed << expected.at(i);
    QCOMPARE(describe(walk(window, true)), describe(reversed));
    // tabStops() follows the widget tree, not the Tab order, hence the sorting. This finds a
    // control that could take the focus but is absent from the expected list.
    QStringList reachable = describe(tabStops(window));
    QStringList reached = describe(expected);
    reachable.sort();
    reached.sort();
    QCOMPARE(reached, reachable);
}

} // namespace

// Lets the enum travel through a test data column and QFETCH.
Q_DECLARE_METATYPE(LaunchType)

class TestTabOrder : public WindowTest {
    Q_OBJECT

    AppSet m_set = makeSet(QStringLiteral("Work"));

    // The set is stored before the window opens and selected after it. The dialogs are later
    // opened with the same m_set, so they act on the set the window shows.
    MainWindow& openWithSet() {
        f->store({m_set});
        MainWindow& window = f->open();
        f->select(m_set);
        return window;
    }

private Q_SLOTS:
    void mainWindow_data() {
        QTest::addColumn<int>("face"); // 0: welcome, 1: a set selected, 2: none selected
        QTest::newRow("welcome") << 0;
        QTest::newRow("a set selected") << 1;
        QTest::newRow("no set selected") << 2;
    }
    void mainWindow() {
        QFETCH(int, face);
        // Nothing is stored here, and a single stop is expected: the first Tab must leave the
        // focus on the button.
        if (face == 0) {
            MainWindow& window = f->open();
            checkTabOrder(&window, {window.welcomePage()->createButton()});
            return;
        }
        MainWindow& window = openWithSet();
        SetSidebar* sidebar = window.sidebar();
        // The selection is made and then cleared, so the column's set list is expected in place of
        // the detail view's controls.
        if (face == 2) {
            f->viewModel->setSelectedSet(std::nullopt);
            f->turn();
            checkTabOrder(&window, {sidebar->createButton(), sidebar->list(),
                                    window.detailColumn()->setList()});
            return;
        }
        AppSetDetailView* detail = window.detailColumn()->detailView();
        QVERIFY(detail);
        checkTabOrder(&window, {sidebar->createButton(), sidebar->list(), detail->launchButton(),
                                detail->quitButton(), detail->addButton(), detail->orderButton(),
                                detail->list()});
    }

    void newSetSheet_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("choose");
        QTest::newRow("nothing chosen") << ""
                                        << "" << false;
        QTest::newRow("named, one chosen") << "Mail"
                                           << "" << true;
        QTest::newRow("no match") << ""
                                  << "nothing like it" << false;
    }
    void newSetSheet() {
        QFETCH(QString, name);
        QFETCH(QString, search);
        QFETCH(bool, choose);
        MainWindow& window = f->open();
        window.openNewSetSheet();
        NewSetDialog* sheet = window.newSetSheet();
        QVERIFY(sheet);
        // Chosen through the view model, so no click on a tile is involved.
        if (choose)
            f->viewModel->toggleSelectedApp(QStringLiteral("org.example.Mail"));
        // An empty string sends no keys, so the rows with "" leave the field untouched.
        QTest::keyClicks(sheet->nameField()->lineEdit(), name);
        QTest::keyClicks(sheet->searchField()->lineEdit(), search);

        AppGrid* grid = sheet->grid();
        // Nothing chosen gives name, search, available tiles, Cancel. One chosen adds the selected
        // tiles before the available ones and Create at the end. No match has the clear button in
        // place of the available tiles.
        QList<QWidget*> expected{sheet->nameField()->lineEdit(), sheet->searchField()->lineEdit()};
        if (!search.isEmpty())
            expected << grid->clearSearchButton();
        if (choose)
            expected << grid->selectedView();
        // Holds because the one search text in the rows matches no application; a row whose search
        // finds something would need the available view in its list.
        if (search.isEmpty())
            expected << grid->availableView();
        expected << sheet->cancelButton();
        if (choose)
            expected << sheet->createButton();
        // A disabled button is no Tab stop, so this must agree with the list above. The row that
        // chooses an application also types a name.
        QCOMPARE(sheet->createButton()->isEnabled(), choose);
        checkTabOrder(sheet, expected);
    }

    void pickerSheet_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("nothing chosen") << false;
        QTest::newRow("one chosen") << true;
    }
    void pickerSheet() {
        QFETCH(bool, choose);
        MainWindow& window = openWithSet();
        window.actions().addApplications->trigger();
        AppPickerDialog* sheet = window.pickerSheet();
        QVERIFY(sheet);
        // The sheet must be active before the choice is made; checkTabOrder() waits for the same
        // thing again.
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        if (choose)
            f->viewModel->toggleSelectedApp(QStringLiteral("org.example.Mail"));
        AppGrid* grid = sheet->grid();
        // Three stops with nothing chosen: search, available tiles, Cancel. A choice makes it
        // five, with the selected tiles second and Add last.
        QList<QWidget*> expected{sheet->searchField()->lineEdit()};
        if (choose)
            expected << grid->selectedView();
        expected << grid->availableView() << sheet->cancelButton();
        if (choose)
            expected << sheet->addButton();
        checkTabOrder(sheet, expected);
    }

    void renameDialog() {
        MainWindow& window = openWithSet();
        window.openRenameDialog(m_set);
        RenameDialog* dialog = window.renameDialog();
        QVERIFY(dialog);
        // The dialog's buttons stand in the desktop's order; Tab follows it.
        QList<QWidget*> buttons{dialog->keepButton(), dialog->renameButton()};
        // Leftmost first: with the keep button at x 100 and the rename button at 10, the expected
        // order is field, rename, keep.
        std::sort(buttons.begin(), buttons.end(),
                  [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        checkTabOrder(dialog, {dialog->nameField(), buttons.first(), buttons.last()});
    }

    void deleteConfirmation() {
        MainWindow& window = openWithSet();
        window.openDeleteConfirmation(m_set);
        DeleteConfirmationDialog* dialog = window.deleteConfirmation();
        QVERIFY(dialog);
        // The order is fixed here, unlike in the rename dialog. The check sets the focus itself,
        // so it does not show which button has it when the dialog opens.
        checkTabOrder(dialog, {dialog->keepButton(), dialog->deleteButton()});
    }

    void configSheet_data() {
        QTest::addColumn<QString>("mimeTypes");
        QTest::addColumn<LaunchType>("type");
        QTest::addColumn<QString>("link");
        QTest::newRow("files and links, files")
            << "text/plain;x-scheme-handler/https;" << LaunchType::file << "";
        QTest::newRow("files and links, a link typed")
            << "text/plain;x-scheme-handler/https;" << LaunchType::url << "example.com";
        QTest::newRow("links only, none typed")
            << "x-scheme-handler/https;" << LaunchType::url << "";
    }
    void configSheet() {
        QFETCH(QString, mimeTypes);
        QFETCH(LaunchType, type);
        QFETCH(QString, link);
        // Declared before the sheet and so destroyed after it, since the sheet is built over its
        // rules.
        EntryWorld world;
        world.workspace.install(QStringLiteral("org.example.Mail"), mimeTypes);
        const AppInfo app{QUuid::createUuid(), "Mail", "org.example.Mail", {}, {}, {}};
        AppLaunchConfigView sheet(app, std::nullopt, world.rules);
        sheet.show();
        sheet.activateWindow();
        // The type is set before any typing, because the link field belongs to the links side.
        sheet.setSelectedType(type);
        if (!link.isEmpty())
            QTest::keyClicks(sheet.linkField(), link);

        QList<QWidget*> expected;
        if (sheet.showsTypePicker()) {
            // This finds every push button of the sheet; the label alone picks out the current
            // tab.
            const auto tabs = sheet.findChildren<QPushButton*>();
            const QString current = type == LaunchType::file ? "Files" : "Links";
            for (QPushButton* tab : tabs) {
                if (tab->text() == current)
                    expected << tab; // one stop for the pair; the arrow keys choose within it
            }
        }
        if (type == LaunchType::file)
            expected << sheet.addFileButton();
        if (type == LaunchType::url) {
            expected << sheet.linkField();
            if (!link.isEmpty())
                expected << sheet.addLinkButton();
        }
        // The rows do not say whether the test and save buttons are offered; the sheet is asked,
        // and the check then covers their place in the order.
        if (sheet.testButton()->isVisibleTo(&sheet))
            expected << sheet.testButton();
        expected << sheet.cancelButton();
        if (sheet.saveButton()->isEnabled() && sheet.saveButton()->isVisibleTo(&sheet))
            expected << sheet.saveButton();
        checkTabOrder(&sheet, expected);
        // A failure inside checkTabOrder() does not stop this function. After a good walk the
        // focus is back on the first stop, here the current tab, and the arrow key below relies on
        // that.
        if (QTest::currentTestFailed() || !sheet.showsTypePicker())
            return;
        // The other kind is reached from the pair's stop, as in a group of radio buttons.
        QTest::keyClick(QApplication::focusWidget(),
                        type == LaunchType::file ? Qt::Key_Right : Qt::Key_Left);
        // The focus has to move together with the choice; the cast relies on a push button holding
        // it.
        QCOMPARE(static_cast<QPushButton*>(QApplication::focusWidget())->text(),
                 type == LaunchType::file ? QStringLiteral("Links") : QStringLiteral("Files"));
        QCOMPARE(sheet.selectedType(),
                 type == LaunchType::file ? LaunchType::url : LaunchType::file);
    }
};

QTEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
