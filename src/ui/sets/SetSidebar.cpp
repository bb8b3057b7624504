/*
 * Keeps the list's selection and the view model's in step and turns menu choices and keys into
 * requests. A row the user picks goes through userSelected to the view model on the next turn;
 * selectedSetChanged then brings the answer back through showSelection, which also runs after rows
 * come or go. Launching, renaming from the menu, duplicating, exporting and deleting are only
 * signalled, for the receiver to carry out. Quitting, the applications menu setting and the launch
 * command are handled here.
 */
#include "SetSidebar.h"

#include "SetListView.h"
#include "SetRowDelegate.h"
#include "platform/NextTurn.h"
#include "platform/SetEntryNames.h"
#include "state/AppSetListModel.h"
#include "state/SetQuitting.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/MenuKeyFilter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The arguments are taken by value, so they live in the coroutine's own frame and do not depend on
// the captures of the lambda that starts it.
QCoro::Task<> assignSelection(TrovendaleViewModel* viewModel, std::optional<QUuid> id) {
    viewModel->setSelectedSetId(id);
    co_return;
}
} // namespace

SetSidebar::SetSidebar(TrovendaleViewModel& viewModel, AppSetListModel& sets, AppIconCache& icons,
                       QAction* newSetAction, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_sets(sets), m_create(new QToolButton(this)),
      m_list(new SetListView(this)) {
    setMinimumWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(8, 6, 8, 6);
    // This takes over the action's text and tool tip, so the button's own are set after it.
    m_create->setDefaultAction(newSetAction);
    m_create->setText(tr("Create New Set"));
    m_create->setToolTip(tr("Create New Set"));
    m_create->setAccessibleName(tr("Create New Set"));
    m_create->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_create->setAutoRaise(true);
    toolbar->addStretch(1);
    toolbar->addWidget(m_create);
    layout->addLayout(toolbar);

    m_list->setModel(&m_sets);
    m_list->setItemDelegate(new SetRowDelegate(viewModel, icons, m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setFrameShape(QFrame::NoFrame);
    // The list may then measure one row for all, which holds because the delegate's sizeHint
    // ignores the index.
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(tr("App sets"));
    m_list->setBackgroundRole(QPalette::Window);
    m_list->viewport()->setBackgroundRole(QPalette::Window);
    m_list->installEventFilter(this);
    MenuKeyFilter::install(m_list);
    layout->addWidget(m_list, 1);

    connect(m_list, &SetListView::userSelected, this, &SetSidebar::userSelected);
    connect(m_list, &QListView::customContextMenuRequested, this, &SetSidebar::openContextMenu);
    connect(&m_viewModel, &TrovendaleViewModel::selectedSetChanged, this,
            &SetSidebar::showSelection);
    // What is selected after rows come or go is the view model's call.
    connect(&m_sets, &QAbstractItemModel::rowsInserted, this, &SetSidebar::showSelection);
    // Connected after setModel, so the list has already dealt with the rows itself when
    // showSelection corrects the selection.
    connect(&m_sets, &QAbstractItemModel::rowsRemoved, this, &SetSidebar::showSelection);
    showSelection();
}

void SetSidebar::showSelection() {
    const auto& selected = m_viewModel.selectedSet();
    const QModelIndex index = selected ? m_sets.indexOf(selected->id) : QModelIndex();
    if (index.isValid()) {
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(index);
    } else {
        // This leaves the current index where it was, which is why eventFilter also asks whether
        // the current row is selected.
        m_list->selectionModel()->clearSelection();
    }
}

void SetSidebar::userSelected(const QModelIndex& selected) {
    std::optional<QUuid> id;
    // The row is turned into an id now: by the next turn rows may have moved. An invalid index
    // leaves the id empty, which clears the selection.
    if (selected.isValid())
        id = m_sets.setAt(selected.row()).id;
    TrovendaleViewModel* viewModel = &m_viewModel;
    startOnNextTurn(viewModel, [viewModel, id] { return assignSelection(viewModel, id); });
}

// The menu deletes itself when closed; one that is never shown lives as long as the sidebar.
QMenu* SetSidebar::contextMenuFor(const AppSet& set) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's own actions: their shortcuts act only while it is open. Each
    // acts on the set as it is when chosen; on nothing once it is gone.
    const QUuid id = set.id;
    // Adds an action that emits the given signal of the sidebar with the set looked up anew by its
    // id, so a rename made while the menu was open is included.
    const auto add = [this, menu, id](const QString& text, const QList<QKeySequence>& keys,
                                      void (SetSidebar::*request)(const AppSet&)) {
        QAction* action = menu->addAction(text);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, menu, id, request] {
            // Closed before the request goes out, so that a dialog opened in answer does not
            // compete with an open menu. The deletion this causes is deferred, so the action
            // outlasts its own signal.
            menu->close();
            if (const std::optional<AppSet> current = m_viewModel.appSet(id))
                Q_EMIT(this->*request)(*current);
        });
        return action;
    };
    add(tr("Launch Apps"), {QKeySequence(Qt::CTRL | Qt::Key_L)}, &SetSidebar::launchRequested);
    QAction* quit = menu->addAction(tr("Quit Apps"));
    // Decided once, as the menu is built; it does not follow changes while the menu is open.
    quit->setEnabled(SetQuitting::isAvailable(m_viewModel, set.id));
    connect(quit, &QAction::triggered, this, [this, id] {
        if (const std::optional<AppSet> current = m_viewModel.appSet(id))
            SetQuitting::start(m_viewModel, *current);
    });
    add(tr("Rename..."), {QKeySequence(Qt::CTRL | Qt::Key_R)}, &SetSidebar::renameRequested);
    add(tr("Duplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, &SetSidebar::duplicateRequested);
    add(tr("Export..."), {}, &SetSidebar::exportRequested);
    menu->addSeparator();
    QAction* inMenu = menu->addAction(tr("Show in Applications Menu"));
    inMenu->setCheckable(true);
    inMenu->setChecked(set.arrangement.inApplicationsMenu);
    // Connected after setChecked, so that showing the present state does not count as a change and
    // save it.
    connect(inMenu, &QAction::toggled, this, [this, id](bool shown) {
        if (const std::optional<AppSet> current = m_viewModel.appSet(id)) {
            // A copy of the current arrangement with one field changed, so its other settings are
            // saved as they stand.
            SetArrangement arrangement = current->arrangement;
            arrangement.inApplicationsMenu = shown;
            m_viewModel.saveArrangement(id, arrangement);
        }
    });
    // For a desktop's custom keyboard shortcut: the command keeps working after a rename.
    menu->addAction(tr("Copy Launch Command"), this, [id] {
        QGuiApplication::clipboard()->setText(SetEntryNames::launchCommand(id));
    });
    menu->addSeparator();
    add(tr("Delete..."),
        {QKeySequence(Qt::CTRL | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        &SetSidebar::deleteRequested);
    return menu;
}

void SetSidebar::openContextMenu(const QPoint& position) {
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return;
    // The position is in the viewport's coordinates, for indexAt as for mapToGlobal. popup()
    // returns at once, and the menu outlives this call.
    contextMenuFor(m_sets.setAt(index.row()))->popup(m_list->viewport()->mapToGlobal(position));
}

bool SetSidebar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        // Only the bare keys count: Ctrl+Delete, a shortcut of the context menu, passes through
        // here untouched.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            key->modifiers() == Qt::NoModifier && current.isValid() &&
            m_list->selectionModel()->isSelected(current)) {
            Q_EMIT deleteRequested(m_sets.setAt(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
