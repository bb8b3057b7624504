/*
 * Runs the sheet on the selection held in the view model rather than on a copy of its own:
 * refresh() reads it back into the grid, the search count, the status and the add button. The
 * first showing and the Cancel button both empty that selection through clearSelection(), which
 * registers an undo step. Adding closes the sheet only when the view model reports success.
 */
#include "AppPickerDialog.h"

#include "AppGrid.h"
#include "AppGridView.h"
#include "PickerSheet.h"
#include "SelectionStatus.h"
#include "platform/NextTurn.h"
#include "platform/UndoManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/SearchField.h"
#include "ui/controls/SheetParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A free function, as a coroutine's parameters are copied into its frame, while a lambda's
// captures last only as long as the closure.
QCoro::Task<> restoreSelection(TrovendaleViewModel* viewModel, QStringList apps) {
    viewModel->setSelectedApps(apps);
    co_return;
}
} // namespace

AppPickerDialog::AppPickerDialog(const AppSet& set, TrovendaleViewModel& viewModel,
                                 UndoManager* undoManager, AppCatalogModel& catalog,
                                 AppIconCache& icons, QWidget* parent)
    : QDialog(parent), m_set(set), m_viewModel(viewModel), m_undoManager(undoManager),
      m_search(new SearchField(tr("Search by app name or ID"), this)),
      m_grid(new AppGrid(AppGrid::Mode::existingSet, catalog, icons, this)),
      m_status(new SelectionStatus(this)), m_cancel(new QPushButton(tr("Cancel"), this)),
      m_add(new QPushButton(tr("Add to Set"), this)) {
    setFixedWidth(700);
    setMinimumHeight(400);
    setMaximumHeight(800);
    resize(700, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SheetParts::heading(this, tr("Add Applications to \"%1\"").arg(set.name)));
    PickerSheet::addSearchAndGrid(layout, m_search, m_grid);
    PickerSheet::addFooter(layout, this, {m_cancel, nullptr, m_status, m_add});
    PickerSheet::setUpButtons(this, m_search, m_grid, m_cancel, m_add);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        clearSelection();
        reject();
    });
    connect(m_add, &QPushButton::clicked, this, &AppPickerDialog::addToSet);
    PickerSheet::connectGrid(this, m_search, m_grid, m_viewModel, [this] { refresh(); });
    // Fills the grid and the counts once, before any change has called the callback above.
    refresh();
}

// Looks the set up afresh by id, so applications added since the sheet was made are excluded too.
// If the id is gone, the copy taken at construction serves.
AppSet AppPickerDialog::currentSet() const {
    const QList<AppSet> sets = m_viewModel.appSets();
    for (const AppSet& set : sets) {
        if (set.id == m_set.id)
            return set;
    }
    return m_set;
}

void AppPickerDialog::refresh() {
    const QStringList selected = m_viewModel.selectedApps();
    m_grid->setExcludedApps(currentSet().applications);
    m_grid->setSelectedApps(selected);
    m_search->setResultCount(m_grid->resultCount());
    // Counts the whole selection, including applications that the search hides.
    m_status->setCount(int(selected.size()));
    m_add->setEnabled(!selected.isEmpty());
}

void AppPickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
    // A dialog can be shown more than once; only the first time may drop the selection, or later
    // choices would be lost.
    if (!m_cleared) {
        m_cleared = true;
        clearSelection();
    }
}

void AppPickerDialog::clearSelection() {
    // Must be read before the selection is emptied, as the undo step restores this list. An empty
    // list registers no step.
    const QStringList remembered = m_viewModel.selectedApps();
    m_viewModel.setSelectedApps({});
    if (!m_undoManager || remembered.isEmpty())
        return;
    // The step captures the view model and not the dialog, since it can be run after the sheet is
    // gone.
    TrovendaleViewModel* viewModel = &m_viewModel;
    m_undoManager->registerUndoOnNextTurn(
        tr("Selection"), viewModel,
        [viewModel, remembered](UndoManager*) { return restoreSelection(viewModel, remembered); });
}

void AppPickerDialog::addToSet() {
    // On failure the sheet stays open with the selection untouched.
    if (m_viewModel.addApplications(m_set.id, m_viewModel.selectedApps()))
        accept();
}
