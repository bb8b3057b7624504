/*
 * Builds the main window and joins the view model to the sheets. A menu command either acts at
 * once or publishes a request in the view model (the set to rename or delete, the picker flag);
 * followViewModel() opens the dialog for it, and the dialog's end clears the request. The
 * sidebar's rename and delete go straight to the same dialog methods. Errors are read from the
 * view model too, for one alert while the window is visible, or for the notifier, if set, while it
 * is hidden. The overlay must exist before followViewModel() and showFace(), which use it.
 */
#include "MainWindow.h"

#include "KeyMonitor.h"
#include "LoadingOverlay.h"
#include "SetFileDialogs.h"
#include "WelcomePage.h"
#include "WindowActions.h"
#include "WindowStateFile.h"
#include "platform/DesktopNotifier.h"
#include "platform/NextTurn.h"
#include "platform/UndoManager.h"
#include "state/AppCatalogModel.h"
#include "state/AppSetListModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/AppIconCache.h"
#include "ui/controls/DeleteConfirmationDialog.h"
#include "ui/picker/AppPickerDialog.h"
#include "ui/picker/NewSetDialog.h"
#include "ui/sets/DetailColumn.h"
#include "ui/sets/RenameDialog.h"
#include "ui/sets/SetSidebar.h"
#include "ui/tray/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace {
QCoro::Task<> launchSelected(TrovendaleViewModel* viewModel) {
    // The selection when the task runs, not when the command was chosen.
    const std::optional<AppSet> set = viewModel->selectedSet();
    // Nothing is selected any more if the set left the list between the command and this turn.
    if (!set)
        co_return;
    co_await viewModel->launchAppSet(*set);
}

// The set is taken by value, so the task's own frame holds it: a reference could dangle once the
// task is suspended. Nothing touches the view model after the await, since it may be gone by then.
QCoro::Task<> launchSet(TrovendaleViewModel* viewModel, AppSet set) {
    co_await viewModel->launchAppSet(std::move(set));
}

// The error leaves the view model once a notification server has taken it.
QCoro::Task<> notify(QPointer<TrovendaleViewModel> viewModel, DesktopNotifier* notifier,
                     TrovendaleError error) {
    const QString summary = QCoreApplication::translate("MainWindow", "Vantorelle");
    // The view model may go away or publish another error during this wait. Hence the guarded
    // pointer and the comparison below: only the error that was shown is cleared, a newer one
    // stays.
    const bool shown = co_await notifier->notify(summary, error.localizedDescription());
    if (shown && viewModel && viewModel->error() == error)
        viewModel->setError(std::nullopt);
}
} // namespace

MainWindow::MainWindow(TrovendaleViewModel& viewModel, UndoManager& undoManager,
                       WindowStateFile& stateFile, DetailServices detailServices, QWidget* parent)
    : QMainWindow(parent), m_viewModel(viewModel), m_undoManager(undoManager),
      m_stateFile(stateFile), m_icons(std::make_unique<AppIconCache>()),
      m_sets(new AppSetListModel(viewModel, this)), m_catalog(new AppCatalogModel(viewModel, this)),
      m_actions(new WindowActions(viewModel, undoManager, *this)),
      m_setFiles(new SetFileDialogs(viewModel, undoManager, *this)),
      m_faces(new QStackedWidget(this)), m_split(new QSplitter(Qt::Horizontal, m_faces)) {
    setWindowTitle(tr("Vantorelle"));
    setMinimumSize(900, 600);
    m_sidebar = new SetSidebar(viewModel, *m_sets, *m_icons, m_actions->newSet, m_split);
    m_detail =
        new DetailColumn(viewModel, *m_sets,
                         {&undoManager, *m_catalog, *m_icons, detailServices.fileViewer,
                          std::move(detailServices.acceptsConfiguration), detailServices.rules},
                         m_split);
    m_split->addWidget(m_sidebar);
    m_split->addWidget(m_detail);
    m_split->setChildrenCollapsible(false);
    // Column 1, the detail, takes the extra width when the window grows.
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({280, 620});
    m_split->setMinimumWidth(460);
    m_faces->addWidget(m_split);
    setCentralWidget(m_faces);
    // A child of the stack but not one of its pages, so it can cover the welcome page and the
    // split view alike.
    m_overlay = new LoadingOverlay(m_faces);
    m_keyMonitor =
        new KeyMonitor(viewModel, *this, *m_actions->deleteSet, *m_actions->addApplications, this);

    connectActions();
    followViewModel();
    showFace();
    placeWindow();
}

// Defined here, where AppIconCache is a complete type, as destroying its unique_ptr requires.
MainWindow::~MainWindow() = default;

bool MainWindow::showsWelcome() const {
    return m_welcome && m_faces->currentWidget() == m_welcome;
}

// Limits the size to the screen first and raises it to the minimum last, so the minimum wins on a
// small screen. With 1920x1040 available, a saved 5000x400 becomes 1920x400 and then 1920x600.
void MainWindow::placeWindow() {
    const std::optional<QSize> saved = m_stateFile.windowSize();
    QSize wanted = saved.value_or(QSize(1000, 680));
    // The file is anyone's to edit: a size beyond the screen costs memory for nothing.
    if (const QScreen* shownOn = screen())
        wanted = wanted.boundedTo(shownOn->availableGeometry().size());
    resize(wanted.expandedTo(minimumSize()));
    // Under X11 the program centres its first window; a Wayland compositor places it.
    if (!saved && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // size() is already the size set by resize() above; only the position is still to be
            // found.
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_stateFile.setWindowSize(size());
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Deferred until this event has been handled. showError() reads the error again, so one
    // cleared in the meantime opens nothing.
    if (m_viewModel.error() && !m_alert) // came while the window was hidden
        QTimer::singleShot(0, this, &MainWindow::showError);
}

void MainWindow::connectActions() {
    WindowActions& a = *m_actions;
    connect(a.newSet, &QAction::triggered, this, &MainWindow::openNewSetSheet);
    connect(a.newSetFromWindows, &QAction::triggered, this, &MainWindow::openCaptureSheet);
    connect(a.importSet, &QAction::triggered, m_setFiles, &SetFileDialogs::chooseFilesToImport);
    // Quitting closes the window first, which keeps its size.
    connect(a.quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(a.closeWindow, &QAction::triggered, this, &QWidget::close);
    connect(a.about, &QAction::triggered, this, &MainWindow::showAbout);
    // The task is given the view model and not the window, as it needs nothing of the window.
    connect(a.launchSet, &QAction::triggered, this, [this] {
        TrovendaleViewModel* viewModel = &m_viewModel;
        startOnNextTurn(viewModel, [viewModel] { return launchSelected(viewModel); });
    });
    // Publishing the set is what opens the dialog, through editingSetChanged. The setter emits
    // even for an unchanged value, so the command works again for the same set.
    connect(a.renameSet, &QAction::triggered, this, [this] {
        if (m_viewModel.selectedSet())
            m_viewModel.setEditingSet(m_viewModel.selectedSet());
    });
    connect(a.duplicateSet, &QAction::triggered, this, [this] {
        if (!m_viewModel.selectedSet())
            return;
        duplicate(*m_viewModel.selectedSet());
    });
    connect(a.addApplications, &QAction::triggered, this,
            [this] { m_viewModel.setShowingAppPicker(true); });
    // Without a selection this publishes no set, and the handler of setToDeleteChanged then opens
    // nothing.
    connect(a.deleteSet, &QAction::triggered, this,
            [this] { m_viewModel.setSetToDelete(m_viewModel.selectedSet()); });

    connect(m_sidebar, &SetSidebar::launchRequested, this, &MainWindow::launch);
    connect(m_sidebar, &SetSidebar::renameRequested, this, &MainWindow::openRenameDialog);
    connect(m_sidebar, &SetSidebar::duplicateRequested, this, &MainWindow::duplicate);
    connect(m_sidebar, &SetSidebar::exportRequested, m_setFiles, &SetFileDialogs::chooseExportFile);
    connect(m_sidebar, &SetSidebar::deleteRequested, this, &MainWindow::openDeleteConfirmation);
}

void MainWindow::followViewModel() {
    connect(&m_viewModel, &TrovendaleViewModel::isFirstLaunchChanged, this, &MainWindow::showFace);
    connect(&m_viewModel, &TrovendaleViewModel::isLoadingChanged, this, [this] {
        m_overlay->setVisible(m_viewModel.isLoading());
        m_overlay->raise();
    });
    // Loading may have begun before the connection above was made, and no signal would tell of it.
    m_overlay->setVisible(m_viewModel.isLoading());
    connect(&m_viewModel, &TrovendaleViewModel::errorChanged, this, &MainWindow::showError);
    connect(&m_viewModel, &TrovendaleViewModel::showingAppPickerChanged, this,
            &MainWindow::openPicker);
    // The signal also comes when the field is cleared, hence the test. The getter returns a copy,
    // which the reference keeps alive for the whole block, whatever happens to the field while the
    // dialog opens.
    connect(&m_viewModel, &TrovendaleViewModel::editingSetChanged, this, [this] {
        if (const auto& set = m_viewModel.editingSet())
            openRenameDialog(*set);
    });
    connect(&m_viewModel, &TrovendaleViewModel::setToDeleteChanged, this, [this] {
        if (const auto& set = m_viewModel.setToDelete())
            openDeleteConfirmation(*set);
    });
    // showEvent() may queue the same call. Whichever runs second finds the alert open and only
    // sets its text again.
    if (m_viewModel.error()) // published during start-up, before the window existed
        QTimer::singleShot(0, this, &MainWindow::showError);
}

void MainWindow::showFace() {
    // The welcome page exists only while it is shown: nothing turns it back on.
    if (m_viewModel.isFirstLaunch()) {
        if (!m_welcome) {
            m_welcome = new WelcomePage(m_faces);
            m_faces->addWidget(m_welcome);
            connect(m_welcome, &WelcomePage::createRequested, this, &MainWindow::openNewSetSheet);
        }
        m_faces->setCurrentWidget(m_welcome);
    } else {
        m_faces->setCurrentWidget(m_split);
        if (m_welcome) {
            // Deleted from the event loop, so that a handler of the page that is still running can
            // return first. The pointer is cleared now, and showsWelcome() is false from here on.
            m_welcome->deleteLater();
            m_welcome = nullptr;
        }
    }
    m_overlay->raise(); // over whichever face is shown
}

// The parent for the error alert: the first of the sheets that is visible, so that the alert lies
// above it and not behind it, otherwise the window itself.
QWidget* MainWindow::sheetParent() const {
    for (QWidget* sheet : std::initializer_list<QWidget*>{m_newSet, m_picker, m_rename, m_delete}) {
        if (sheet && sheet->isVisible())
            return sheet;
    }
    return const_cast<MainWindow*>(this);
}

void MainWindow::openNewSetSheet() {
    if (m_newSet) {
        m_newSet->raise();
        return;
    }
    m_newSet = new NewSetDialog(m_viewModel, &m_undoManager, *m_catalog, *m_icons, this);
    m_newSet->setAttribute(Qt::WA_DeleteOnClose);
    m_newSet->open();
}

// A sheet that is already open is only raised, without a capture, so what the user has entered
// there is left alone.
void MainWindow::openCaptureSheet() {
    if (m_newSet) {
        m_newSet->raise();
        return;
    }
    openNewSetSheet();
    m_newSet->captureOpenWindows();
}

void MainWindow::openPicker() {
    // Clearing the flag emits the same signal and enters this method again, both from the branch
    // below and when the sheet finishes. The test of the flag ends that second call at once.
    if (!m_viewModel.showingAppPicker() || m_picker)
        return;
    const auto& selected = m_viewModel.selectedSet();
    if (!selected) {
        // Nothing to add to: no sheet, and the request is over.
        m_viewModel.setShowingAppPicker(false);
        return;
    }
    m_picker =
        new AppPickerDialog(*selected, m_viewModel, &m_undoManager, *m_catalog, *m_icons, this);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_picker, &QDialog::finished, this, [this] { m_viewModel.setShowingAppPicker(false); });
    m_picker->open();
}

void MainWindow::openRenameDialog(const AppSet& set) {
    if (m_rename)
        return;
    m_rename = new RenameDialog(set, set.name, this);
    m_rename->setAttribute(Qt::WA_DeleteOnClose);
    RenameDialog* dialog = m_rename;
    // The name is checked first with renameProblem(), which publishes nothing, so an ordinary
    // refusal appears in the sheet and not as an alert.
    connect(dialog, &RenameDialog::renameRequested, this, [this, dialog] {
        // A refused name stays in the field, with the reason under it.
        if (const auto problem = m_viewModel.renameProblem(dialog->appSet().id, dialog->name())) {
            dialog->showProblem(problem->errorDescription());
            return;
        }
        // This can still fail, for instance when another process holds the settings' lock. The
        // sheet then stays open with the typed name, and the published error comes up as an alert
        // over it.
        if (m_viewModel.renameAppSet(dialog->appSet().id, dialog->name()))
            dialog->accept();
    });
    // Runs however the sheet ends. A rename asked for in the sidebar never set the field, so there
    // is nothing to clear then.
    connect(dialog, &QDialog::finished, this, [this] {
        if (m_viewModel.editingSet())
            m_viewModel.setEditingSet(std::nullopt);
    });
    m_rename->open();
}

void MainWindow::openDeleteConfirmation(const AppSet& set) {
    if (m_delete)
        return;
    m_delete = new DeleteConfirmationDialog(set, this);
    m_delete->setAttribute(Qt::WA_DeleteOnClose);
    DeleteConfirmationDialog* dialog = m_delete;
    // The row is looked up on confirmation, not on opening, because the list may have changed
    // meanwhile: a set at row 2 is at row 1 once one above it is gone. If the set itself is gone,
    // nothing is deleted.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const int row = m_sets->rowOf(dialog->appSet().id); row >= 0)
            m_viewModel.deleteAppSets({row});
    });
    connect(dialog, &QDialog::finished, this, [this] {
        if (m_viewModel.setToDelete())
            m_viewModel.setSetToDelete(std::nullopt);
    });
    m_delete->open();
}

void MainWindow::duplicate(const AppSet& set) {
    // An undo manager nothing else holds: the copy is not undone from Edit.
    UndoManager discarded;
    m_viewModel.duplicateAppSet(set, &discarded);
}

void MainWindow::launch(const AppSet& set) {
    TrovendaleViewModel* viewModel = &m_viewModel;
    // The set is captured by copy, as the caller's reference may not last until the next turn. The
    // lambda is no coroutine itself: it hands its captures to launchSet() as arguments, so the
    // task does not depend on the lambda's lifetime.
    startOnNextTurn(viewModel, [viewModel, set] { return launchSet(viewModel, set); });
}

void MainWindow::showError() {
    const auto& error = m_viewModel.error();
    // Also called when the error is cleared, as by the alert's own end.
    if (!error)
        return;
    // A hidden window leaves the error in the view model unless a notification was shown, so
    // showEvent() can still present it.
    if (!isVisible()) {
        if (m_notifier)
            notifyError(*error);
        return; // shown with the window
    }
    const QString text = error->localizedDescription();
    // One alert at a time: a later error replaces the text of the open one.
    if (m_alert) {
        m_alert->setText(text.isEmpty() ? tr("An unknown error occurred.") : text);
        return;
    }
    m_alert = new QMessageBox(QMessageBox::Warning, tr("Error"),
                              text.isEmpty() ? tr("An unknown error occurred.") : text,
                              QMessageBox::Ok, sheetParent());
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps markup characters in an error's text, such as "<", from being read as rich text.
    m_alert->setTextFormat(Qt::PlainText);
    connect(m_alert, &QMessageBox::finished, this, [this] { m_viewModel.setError(std::nullopt); });
    m_alert->open();
}

void MainWindow::notifyError(const TrovendaleError& error) {
    QPointer<TrovendaleViewModel> viewModel(&m_viewModel);
    DesktopNotifier* notifier = m_notifier;
    startOnNextTurn(this,
                    [viewModel, notifier, error] { return notify(viewModel, notifier, error); });
}

void MainWindow::showAbout() {
    if (m_about) {
        m_about->raise();
        return;
    }
    m_about = new QMessageBox(QMessageBox::Information, tr("About Vantorelle"),
                              tr("Vantorelle %1").arg(QStringLiteral(VANTORELLE_VERSION)),
                              QMessageBox::Ok, this);
    m_about->setInformativeText(tr("Launches groups of applications together.\n\nLicence: %1")
                                    .arg(QStringLiteral(VANTORELLE_LICENCE)));
    m_about->setIconPixmap(ProgramIcon::icon().pixmap(64, 64));
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->open();
}
