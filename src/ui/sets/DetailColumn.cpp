/*
 * Switches a stack between three pages according to the view model: the selected set's pane, the
 * list of sets, or the message that there are none. The user's choices in the list go to the view
 * model only; its change signals then bring refresh(), which picks the page. The two fixed pages
 * are built once, whereas the detail pane is made when a set is selected and discarded when
 * another set, or none, takes its place.
 */
#include "DetailColumn.h"

#include "state/AppSetListModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/EmptyStateView.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"
#include "ui/detail/AppSetDetailView.h"

#include <QKeyEvent>
#include <QListView>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Each set's name with the stack symbol.
class SetNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Set after the base call, which fills the option from the model and would otherwise decide
    // the icon itself. The feature flag makes the style leave room for it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = Symbols::icon(QStringLiteral("square.stack.3d.up"));
        option->decorationSize = QSize(16, 16);
    }
};
} // namespace

DetailColumn::DetailColumn(TrovendaleViewModel& viewModel, AppSetListModel& sets,
                           DetailContext context, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_sets(sets), m_context(std::move(context)),
      m_stack(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_noSets = new EmptyStateView(tr("No App Sets"), QStringLiteral("square.stack.3d.up.slash"),
                                  tr("Create an app set to get started."), m_stack);
    m_stack->addWidget(m_noSets);

    m_listPage = new QWidget(m_stack);
    auto* listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(m_listPage);
    m_list->setModel(&m_sets);
    // The view does not take ownership of a delegate, so the list is made its parent.
    m_list->setItemDelegate(new SetNameDelegate(m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(tr("App sets to choose from"));
    // The filter sees keys before the list does, so eventFilter() can claim Delete and Return.
    m_list->installEventFilter(this);
    listLayout->addWidget(m_list, 1);
    listLayout->addWidget(
        new EmptyStateView(tr("No Selection"), QStringLiteral("square.stack.3d.up"),
                           tr("Select an app set to view its details."), m_listPage),
        1);
    m_stack->addWidget(m_listPage);

    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        m_viewModel.setSelectedSet(m_sets.setAt(index.row()));
    });
    // Makes a single click enough on platforms where activation takes a double click.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_viewModel.setSelectedSet(m_sets.setAt(index.row()));
    });
    connect(&m_viewModel, &TrovendaleViewModel::selectedSetChanged, this, &DetailColumn::refresh);
    connect(&m_viewModel, &TrovendaleViewModel::appSetsChanged, this, &DetailColumn::refresh);
    refresh();
}

// Derived from the page on show rather than stored, so it cannot drift from what is visible.
DetailColumn::Face DetailColumn::face() const {
    if (m_detailView && m_stack->currentWidget() == m_detailView)
        return Face::selectedSet;
    return m_stack->currentWidget() == m_noSets ? Face::noSets : Face::noSelection;
}

AppSetDetailView* DetailColumn::detailView() const {
    return m_detailView;
}

void DetailColumn::showSelectedSet(const AppSet& selected) {
    // The pane follows its set's changes itself: only another set makes a new one.
    if (m_detailView && m_detailView->appSet().id == selected.id) {
        m_stack->setCurrentWidget(m_detailView);
        return;
    }
    // Deferred, since this may be running inside a call that began in the old pane.
    if (m_detailView)
        m_detailView->deleteLater();
    m_detailView = new AppSetDetailView(selected, m_viewModel, m_context, m_stack);
    m_stack->addWidget(m_detailView);
    m_stack->setCurrentWidget(m_detailView);
}

void DetailColumn::refresh() {
    const auto& selected = m_viewModel.selectedSet();
    if (selected) {
        showSelectedSet(*selected);
        return;
    }
    // The order matters for the set pane: it stays alive until the event loop deletes it, so the
    // stack has to be turned to another page below.
    if (m_detailView)
        m_detailView->deleteLater();
    // The guarded pointer would clear itself only on the actual deletion. Cleared now,
    // detailView() reports none at once, and reselecting the same set makes a new pane instead of
    // reusing the one about to go.
    m_detailView = nullptr;
    if (m_viewModel.appSets().isEmpty()) {
        m_stack->setCurrentWidget(m_noSets);
    } else {
        // Leaves no row highlighted while nothing is selected. Qt keeps the current index, which
        // the keys in eventFilter() work on.
        m_list->clearSelection();
        m_stack->setCurrentWidget(m_listPage);
    }
}

bool DetailColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            key->modifiers() == Qt::NoModifier && current.isValid()) {
            // The row serves as the set's position in the view model, so the list model has to
            // keep the same order.
            m_viewModel.deleteAppSets({current.row()});
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            m_viewModel.setSelectedSet(m_sets.setAt(current.row()));
            // Consumed, so the list does not also emit activated for the same key press.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
