#pragma once

#include "model/AppSet.h"
#include "ui/controls/DeleteConfirmationDialog.h"
#include "ui/detail/DetailContext.h"
#include "ui/picker/AppPickerDialog.h"
#include "ui/picker/NewSetDialog.h"
#include "ui/sets/RenameDialog.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <memory>

class AppCatalogModel;
class DesktopNotifier;
class TrovendaleError;
class AppIconCache;
class AppSetListModel;
class DetailColumn;
class KeyMonitor;
class LoadingOverlay;
class QSplitter;
class QStackedWidget;
class SetFileDialogs;
class SetSidebar;
class TrovendaleViewModel;
class UndoManager;
class WelcomePage;
class WindowActions;
class WindowStateFile;

// The program's one window: the welcome page or the sidebar with the detail
// column, the menus, and every sheet and alert, each opened with open() and
// bound to the view model's field that asked for it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(TrovendaleViewModel& viewModel, UndoManager& undoManager, WindowStateFile& stateFile,
               DetailServices detailServices = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    WindowActions& actions() const { return *m_actions; }
    WelcomePage* welcomePage() const { return m_welcome; }
    SetSidebar* sidebar() const { return m_sidebar; }
    DetailColumn* detailColumn() const { return m_detail; }
    LoadingOverlay* overlay() const { return m_overlay; }
    bool showsWelcome() const;
    AppSetListModel& setModel() const { return *m_sets; }
    SetFileDialogs& setFiles() const { return *m_setFiles; }

    // The open sheets and alert, if any.
    NewSetDialog* newSetSheet() const { return m_newSet; }
    AppPickerDialog* pickerSheet() const { return m_picker; }
    RenameDialog* renameDialog() const { return m_rename; }
    DeleteConfirmationDialog* deleteConfirmation() const { return m_delete; }
    QMessageBox* errorAlert() const { return m_alert; }
    QMessageBox* aboutBox() const { return m_about; }

    void openNewSetSheet();
    // The new-set sheet filled from the windows open now.
    void openCaptureSheet();
    void openRenameDialog(const AppSet& set);
    void openDeleteConfirmation(const AppSet& set);
    void launch(const AppSet& set);
    void duplicate(const AppSet& set);
    // Errors published while the window is hidden (a launch from the tray)
    // go to the desktop's notifications; one that no server takes waits for
    // the window to show.
    void setNotifier(DesktopNotifier* notifier) { m_notifier = notifier; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectActions();
    void followViewModel();
    void showFace();
    void openPicker();
    void showError();
    void notifyError(const TrovendaleError& error);
    void showAbout();
    void placeWindow();
    QWidget* sheetParent() const;

    TrovendaleViewModel& m_viewModel;
    UndoManager& m_undoManager;
    WindowStateFile& m_stateFile;
    std::unique_ptr<AppIconCache> m_icons;
    AppSetListModel* m_sets;
    AppCatalogModel* m_catalog;
    WindowActions* m_actions;
    SetFileDialogs* m_setFiles;
    QStackedWidget* m_faces;
    WelcomePage* m_welcome = nullptr;
    QSplitter* m_split;
    SetSidebar* m_sidebar;
    DetailColumn* m_detail;
    LoadingOverlay* m_overlay;
    KeyMonitor* m_keyMonitor;
    DesktopNotifier* m_notifier = nullptr;

    QPointer<NewSetDialog> m_newSet;
    QPointer<AppPickerDialog> m_picker;
    QPointer<RenameDialog> m_rename;
    QPointer<DeleteConfirmationDialog> m_delete;
    QPointer<QMessageBox> m_alert;
    QPointer<QMessageBox> m_about;
};
