#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class TrovendaleViewModel;
class UndoManager;

// The window's menu commands, each one QAction that the menu bar, buttons
// and the key monitor share, so that every key sequence has one owner.
class WindowActions : public QObject {
    Q_OBJECT

public:
    WindowActions(TrovendaleViewModel& viewModel, UndoManager& undoManager, QMainWindow& window);

    QAction* newSet;
    QAction* newSetFromWindows;
    QAction* importSet;
    QAction* closeWindow;
    QAction* quit;
    QAction* undo;
    QAction* redo;
    QAction* preferences;
    QAction* launchSet;
    QAction* renameSet;
    QAction* duplicateSet;
    QAction* addApplications;
    QAction* deleteSet;
    QAction* about;

    QMenu* fileMenu;
    QMenu* editMenu;
    QMenu* setMenu;
    QMenu* helpMenu;

    // Undo and Redo follow the undo manager.
    void refreshUndo();

private:
    void refreshSetCommands();
    // Undo and Redo change the stored sets: under the settings' change lock,
    // over the sets as another process may have saved them.

    TrovendaleViewModel& m_viewModel;
    UndoManager& m_undoManager;
};
