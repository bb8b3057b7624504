/*
 * Creates the window's commands, places them in the menus and keeps their enabled state current.
 * Set commands follow the view model's selection, while Undo and Redo follow the undo manager.
 * Only Undo and Redo get their effect here; the other actions are public so that their triggered
 * signals can be connected elsewhere. Both refresh methods run once at the end of the constructor,
 * because the signals report only later changes.
 */
#include "WindowActions.h"

#include "platform/UndoManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/Symbols.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
// The parent owns the action. The keys are a list because one command may have several, as Delete
// Set does; an empty list means no shortcut, and an empty symbol means no icon.
QAction* makeAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys,
                    const QString& symbol = {}) {
    auto* action = new QAction(text, parent);
    action->setShortcuts(keys);
    if (!symbol.isEmpty())
        action->setIcon(Symbols::icon(symbol));
    return action;
}
} // namespace

WindowActions::WindowActions(TrovendaleViewModel& viewModel, UndoManager& undoManager,
                             QMainWindow& window)
    : QObject(&window), m_viewModel(viewModel), m_undoManager(undoManager) {
    // All actions are created before the menus are filled: the fields have no initial value, so an
    // action used earlier would be an uninitialised pointer.
    newSet = makeAction(this, tr("New Set"), {QKeySequence(Qt::CTRL | Qt::Key_N)},
                        QStringLiteral("plus"));
    newSetFromWindows = makeAction(this, tr("New Set from Open Windows..."),
                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
    importSet = makeAction(this, tr("Import Set..."), {});
    closeWindow = makeAction(this, tr("Close Window"), {QKeySequence(Qt::CTRL | Qt::Key_W)});
    quit = makeAction(this, tr("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    // On macOS, Qt uses the role to move the command to the application menu; elsewhere it stays
    // in the menu it is added to below. The same holds for Preferences and About.
    quit->setMenuRole(QAction::QuitRole);
    undo = makeAction(this, tr("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo = makeAction(this, tr("Redo"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Ctrl+, belongs to the detail pane's configuration button.
    preferences = makeAction(this, tr("Preferences..."),
                             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma)});
    preferences->setMenuRole(QAction::PreferencesRole);
    launchSet = makeAction(this, tr("Launch Set"), {QKeySequence(Qt::CTRL | Qt::Key_L)});
    renameSet = makeAction(this, tr("Rename Set..."), {QKeySequence(Qt::CTRL | Qt::Key_R)});
    duplicateSet = makeAction(this, tr("Duplicate Set"), {QKeySequence(Qt::CTRL | Qt::Key_D)});
    addApplications =
        makeAction(this, tr("Add Applications..."), {QKeySequence(Qt::CTRL | Qt::Key_A)});
    deleteSet = makeAction(
        this, tr("Delete Set..."),
        {QKeySequence(Qt::CTRL | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    about = makeAction(this, tr("About Vantorelle"), {});
    about->setMenuRole(QAction::AboutRole);

    // The main window creates its menu bar on the first call and owns it.
    QMenuBar* bar = window.menuBar();
    fileMenu = bar->addMenu(tr("&File"));
    fileMenu->addAction(newSet);
    fileMenu->addAction(newSetFromWindows);
    fileMenu->addAction(importSet);
    fileMenu->addSeparator();
    fileMenu->addAction(closeWindow);
    fileMenu->addAction(quit);
    editMenu = bar->addMenu(tr("&Edit"));
    editMenu->addAction(undo);
    editMenu->addAction(redo);
    editMenu->addSeparator();
    editMenu->addAction(preferences);
    setMenu = bar->addMenu(tr("&Set"));
    setMenu->addAction(launchSet);
    setMenu->addAction(renameSet);
    setMenu->addAction(duplicateSet);
    setMenu->addSeparator();
    setMenu->addAction(addApplications);
    setMenu->addSeparator();
    setMenu->addAction(deleteSet);
    helpMenu = bar->addMenu(tr("&Help"));
    helpMenu->addAction(about);
    // Menu shortcuts act anywhere in the window, also while the menu bar is hidden.
    for (QAction* action : {newSet, newSetFromWindows, closeWindow, quit, undo, redo, preferences,
                            launchSet, renameSet, duplicateSet, addApplications, deleteSet, about})
        window.addAction(action);

    // The step is handed to the view model as a member function instead of being called on the
    // undo manager directly. A direct call would bypass the view model's handling of the stored
    // sets.
    connect(undo, &QAction::triggered, this,
            [this] { m_viewModel.stepUndo(m_undoManager, &UndoManager::undo); });
    connect(redo, &QAction::triggered, this,
            [this] { m_viewModel.stepUndo(m_undoManager, &UndoManager::redo); });
    // Covers changes from any source: a new undoable step updates the commands just as a triggered
    // Undo does.
    connect(&m_undoManager, &UndoManager::changed, this, &WindowActions::refreshUndo);
    connect(&m_viewModel, &TrovendaleViewModel::selectedSetChanged, this,
            &WindowActions::refreshSetCommands);
    refreshSetCommands();
    refreshUndo();
}

// These commands act on the selected set, so without one they are disabled. A disabled action
// ignores its shortcut too, so Ctrl+D then does nothing.
void WindowActions::refreshSetCommands() {
    const bool hasSet = m_viewModel.selectedSet().has_value();
    for (QAction* action : {launchSet, renameSet, duplicateSet, addApplications, deleteSet})
        action->setEnabled(hasSet);
}

// The manager's titles replace the plain "Undo" and "Redo" given at creation, so the menu texts
// change along with the enabled state.
void WindowActions::refreshUndo() {
    undo->setEnabled(m_undoManager.canUndo());
    undo->setText(m_undoManager.undoMenuItemTitle());
    redo->setEnabled(m_undoManager.canRedo());
    redo->setText(m_undoManager.redoMenuItemTitle());
}
