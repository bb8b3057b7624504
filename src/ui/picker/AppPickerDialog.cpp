#include "AppPickerDialog.h"

#include "AppGrid.h"
#include "AppGridView.h"
#include "SelectionStatus.h"
#include "platform/NextTurn.h"
#include "platform/UndoManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/SearchField.h"
#include "ui/controls/SheetParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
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
    auto* searchBlock = new QVBoxLayout;
    searchBlock->setContentsMargins(16, 12, 16, 12);
    searchBlock->addWidget(m_search);
    layout->addLayout(searchBlock);
    layout->addWidget(m_grid, 1);
    layout->addWidget(SheetParts::divider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8); // the sheet's own layout has none
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    footer->addWidget(m_status);
    footer->addWidget(m_add);
    layout->addLayout(footer);

    m_cancel->setAutoDefault(false);
    m_cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape));
    SheetParts::makeProminent(m_add);
    m_add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    const QList<QWidget*> chain = QList<QWidget*>{m_search->lineEdit()} + m_grid->tabOrder() +
                                  QList<QWidget*>{m_cancel, m_add};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        clearSelection();
        reject();
    });
    connect(m_add, &QPushButton::clicked, this, &AppPickerDialog::addToSet);
    connect(m_search, &SearchField::textChanged, this, [this](const QString& text) {
        m_grid->setSearchText(text);
        refresh();
    });
    connect(m_grid, &AppGrid::clearSearchRequested, m_search, &SearchField::clear);
    connect(m_grid, &AppGrid::toggled, &m_viewModel, &TrovendaleViewModel::toggleSelectedApp);
    // An application installed while the sheet is open counts at once.
    connect(m_grid, &AppGrid::contentsChanged, this,
            [this] { m_search->setResultCount(m_grid->resultCount()); });
    connect(&m_viewModel, &TrovendaleViewModel::selectedAppsChanged, this,
            &AppPickerDialog::refresh);
    connect(&m_viewModel, &TrovendaleViewModel::appSetsChanged, this, &AppPickerDialog::refresh);
    refresh();
}

AppSet AppPickerDialog::currentSet() const {
    for (const AppSet& set : m_viewModel.appSets()) {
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
    m_status->setCount(int(selected.size()));
    m_add->setEnabled(!selected.isEmpty());
}

void AppPickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
    if (!m_cleared) {
        m_cleared = true;
        clearSelection();
    }
}

void AppPickerDialog::clearSelection() {
    const QStringList remembered = m_viewModel.selectedApps();
    m_viewModel.setSelectedApps({});
    if (!m_undoManager || remembered.isEmpty())
        return;
    TrovendaleViewModel* viewModel = &m_viewModel;
    m_undoManager->registerUndoOnNextTurn(
        tr("Selection"), viewModel,
        [viewModel, remembered](UndoManager*) { return restoreSelection(viewModel, remembered); });
}

void AppPickerDialog::addToSet() {
    if (m_viewModel.addApplications(m_set.id, m_viewModel.selectedApps()))
        accept();
}
