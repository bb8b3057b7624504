/*
 * Shows one application set and lets the user launch, quit, order, place, configure and edit its
 * applications. The view model holds the truth: user actions call it, its change signals lead back
 * to refresh, followLaunch and followQuit, and these redraw the pane from what is stored. m_set is
 * only the last known copy, used for its id and as a fallback once the set is gone. Each sheet is
 * opened without blocking, guarded by a member so that only one of its kind is open, and writes
 * its result back when accepted or saved.
 */
#include "AppSetDetailView.h"

#include "LaunchOrderDialog.h"
#include "MemberRowDelegate.h"
#include "PlaceDialog.h"
#include "RelativeDate.h"
#include "platform/Clock.h"
#include "platform/FileViewer.h"
#include "platform/NextTurn.h"
#include "state/SetMembersModel.h"
#include "state/SetQuitting.h"
#include "state/TrovendaleViewModel.h"
#include "ui/config/AppLaunchConfigView.h"
#include "ui/controls/BusyIndicator.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/EmptyStateView.h"
#include "ui/controls/ListViewAccessible.h"
#include "ui/controls/MenuKeyFilter.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"
#include "ui/picker/AppPickerDialog.h"
#include "workspace/WindowPlacer.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Takes the set by value so that the coroutine's own frame holds it; the lambda that starts it may
// be gone before the launch ends. The view model is held by plain pointer and must outlive the
// launch.
QCoro::Task<> launchSet(TrovendaleViewModel* viewModel, AppSet set) {
    co_await viewModel->launchAppSet(std::move(set));
}

// The parent owns the button. A symbol outside the table gives a null icon, leaving only the text.
QToolButton* toolButton(const QString& text, const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(Symbols::icon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setAccessibleName(text);
    return button;
}

void useSecondaryColour(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, UiStyle::secondary(palette));
    label->setPalette(palette);
}
} // namespace

// The member model gets its id from m_set, because the `set` parameter has already been moved from
// by then.
AppSetDetailView::AppSetDetailView(AppSet set, TrovendaleViewModel& viewModel,
                                   DetailContext context, QWidget* parent)
    : QWidget(parent), m_set(std::move(set)), m_viewModel(viewModel), m_context(std::move(context)),
      m_members(new SetMembersModel(viewModel, m_set.id, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 12, 8);
    bar->setSpacing(8);
    m_heading = new ElidedLabel(this);
    UiStyle::applyFont(m_heading, UiStyle::TextStyle::title2);
    m_spinner = new BusyIndicator(UiStyle::systemSize(14, font()), this);
    m_spinner->hide();
    m_launch = toolButton(tr("Launch Apps"), QStringLiteral("play.fill"), this);
    m_launch->setToolTip(tr("Launch all applications in this set"));
    m_quit = toolButton(tr("Quit Apps"), QStringLiteral("stop.fill"), this);
    m_quit->setToolTip(tr("Ask the running applications of this set to quit"));
    m_add = toolButton(tr("Add Applications"), QStringLiteral("plus"), this);
    // Launch order: "mostRecent" launches as a manual order does and is shown so.
    m_order = toolButton(QString(), QStringLiteral("list.number"), this);
    m_order->setToolTip(tr("Order in which the applications launch"));
    // The button has no action of its own: a click opens the menu straight away.
    m_order->setPopupMode(QToolButton::InstantPopup);
    auto* orderMenu = new QMenu(m_order);
    // Action groups are exclusive by default, so checking one order unchecks the other.
    auto* orders = new QActionGroup(orderMenu);
    m_alphabetical = orderMenu->addAction(tr("Alphabetical"));
    m_manual = orderMenu->addAction(tr("Manual"));
    for (QAction* action : {m_alphabetical, m_manual}) {
        action->setCheckable(true);
        orders->addAction(action);
    }
    orderMenu->addSeparator();
    m_editOrder = orderMenu->addAction(tr("Launch Order..."));
    m_order->setMenu(orderMenu);
    // Connected to triggered, not toggled: setChecked in refresh does not emit triggered, so
    // showing the stored order cannot be mistaken for the user choosing one.
    connect(m_alphabetical, &QAction::triggered, this,
            [this] { setOrder(AppSet::LaunchOrder::alphabetical); });
    connect(m_manual, &QAction::triggered, this, [this] { setOrder(AppSet::LaunchOrder::manual); });
    connect(m_editOrder, &QAction::triggered, this, &AppSetDetailView::openOrderSheet);
    bar->addWidget(m_heading, 1);
    bar->addWidget(m_spinner);
    bar->addWidget(m_launch);
    bar->addWidget(m_quit);
    bar->addWidget(m_add);
    bar->addWidget(m_order);
    layout->addLayout(bar);

    // Holds two pages, the placeholder and the list; refresh decides which one shows.
    m_stack = new QStackedWidget(this);
    m_placeholder =
        new EmptyStateView(tr("No Apps Added"), QStringLiteral("square.stack.3d.up.slash"),
                           tr("Add apps to this set to get started."), m_stack);
    m_stack->addWidget(m_placeholder);
    m_listPage = new QWidget(m_stack);
    auto* listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_list = new QListView(m_listPage);
    ListViewAccessible::expose(m_list);
    m_list->setModel(m_members);
    m_delegate = new MemberRowDelegate(m_context.icons, m_context.acceptsConfiguration, m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Delivers mouse moves with no button pressed, which a row needs to react to hovering.
    m_list->setMouseTracking(true);
    // Lets eventFilter see the Delete key before the list does.
    m_list->installEventFilter(this);
    MenuKeyFilter::install(m_list);
    m_lastLaunch = new QLabel(m_listPage);
    m_lastLaunch->setTextFormat(Qt::PlainText);
    m_lastLaunch->setAlignment(Qt::AlignCenter);
    m_lastLaunch->setContentsMargins(0, 4, 0, 8);
    UiStyle::applyFont(m_lastLaunch, UiStyle::TextStyle::caption);
    useSecondaryColour(m_lastLaunch);
    listLayout->addWidget(m_list, 1);
    listLayout->addWidget(m_lastLaunch);
    m_stack->addWidget(m_listPage);
    layout->addWidget(m_stack, 1);

    // One action for the pane, so that the shortcut always means the selected row.
    m_configure = new QAction(tr("Configure Launch..."), this);
    m_configure->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // The shortcut works while the focus is in this pane or a widget inside it, which also
    // requires the action to be added to the pane below.
    m_configure->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_configure);
    // With no current row the index is invalid, and configure ignores it.
    connect(m_configure, &QAction::triggered, this, [this] { configure(m_list->currentIndex()); });

    connect(m_launch, &QToolButton::clicked, this, &AppSetDetailView::launch);
    connect(m_quit, &QToolButton::clicked, this,
            [this] { SetQuitting::start(m_viewModel, currentSet()); });
    connect(&m_viewModel, &TrovendaleViewModel::quittingChanged, this,
            &AppSetDetailView::followQuit);
    connect(m_add, &QToolButton::clicked, this, &AppSetDetailView::openPicker);
    connect(m_delegate, &MemberRowDelegate::configureRequested, this, &AppSetDetailView::configure);
    // The point is in viewport coordinates, so both indexAt and the mapping to the screen use the
    // viewport. popup returns at once, which is why the menu has to delete itself on closing. A
    // click below the last row opens nothing.
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& point) {
        const QModelIndex index = m_list->indexAt(point);
        if (!index.isValid())
            return;
        QMenu* menu = rowMenu(index);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(point));
    });
    connect(&m_viewModel, &TrovendaleViewModel::appSetsChanged, this, &AppSetDetailView::refresh);
    connect(&m_viewModel, &TrovendaleViewModel::launchingAppNameChanged, this,
            &AppSetDetailView::followLaunch);
    // What the delegate remembers about which applications accept configuration may no longer hold
    // once the installed ones change. It is dropped first, then the rows are repainted to ask
    // again.
    connect(&m_viewModel, &TrovendaleViewModel::installedAppsChanged, this, [this] {
        m_delegate->forgetAcceptance();
        m_list->viewport()->update();
    });
    refresh();
    followLaunch();
}

// Prefers the stored set, which may be newer than m_set, and falls back to the last copy once the
// set has been deleted.
AppSet AppSetDetailView::currentSet() const {
    return m_viewModel.appSet(m_set.id).value_or(m_set);
}

PlaceDialog* AppSetDetailView::placeSheet() const {
    return m_placeSheet;
}

void AppSetDetailView::place(const QModelIndex& index) {
    if (!index.isValid() || m_placeSheet)
        return;
    // Copies the application out now, since the index may no longer be valid on the next turn of
    // the event loop.
    const AppInfo app = index.data(SetMembersModel::AppInfoRole).value<AppInfo>();
    startOnNextTurn(this, [this, app] { return openPlaceSheet(app); });
}

// Gathers the choices asynchronously, then opens the sheet. Without a placer nothing is awaited
// and the sheet opens with the choices as first initialised.
QCoro::Task<> AppSetDetailView::openPlaceSheet(AppInfo app) {
    // The pane can be destroyed during either co_await. Each resumption checks this pointer before
    // touching a member, and any new co_await needs the same check.
    QPointer<AppSetDetailView> self(this);
    PlaceDialog::Choices choices{app.name, {}, std::nullopt, false};
    if (WindowPlacer* placer = m_viewModel.services().placer) {
        choices.canPlace = true;
        choices.workspaces = co_await placer->workspaceNames();
        if (!self)
            co_return;
        choices.asItIs = co_await placer->currentPlacement(app.bundleIdentifier);
        if (!self)
            co_return;
    }
    // Checked again because place tests it before the waiting starts: two quick requests can both
    // get past that test, and the second ends here.
    if (m_placeSheet)
        co_return;
    // An application with no stored placement starts from an empty one that carries only its id.
    AppPlacement current;
    current.bundleId = app.bundleIdentifier;
    if (const AppPlacement* stored = currentSet().arrangement.placementOf(app.bundleIdentifier))
        current = *stored;
    m_placeSheet = new PlaceDialog(choices, current, this);
    m_placeSheet->setAttribute(Qt::WA_DeleteOnClose);
    PlaceDialog* sheet = m_placeSheet;
    connect(sheet, &QDialog::accepted, this, [this, sheet] {
        // Read again on acceptance, as the set may have been edited or deleted while the sheet was
        // open. Working on the current arrangement keeps the placements of other applications; a
        // deleted set saves nothing.
        const std::optional<AppSet> set = m_viewModel.appSet(m_set.id);
        if (!set)
            return;
        const AppPlacement chosen = sheet->placement();
        SetArrangement arrangement = set->arrangement;
        // Removing before appending leaves at most one placement for this application. A choice of
        // no workspace and no place is not appended, so it clears the stored entry.
        arrangement.placements.removeIf([&chosen](const AppPlacement& placement) {
            return placement.bundleId == chosen.bundleId;
        });
        if (chosen.workspace || chosen.place != AppPlacement::Place::none)
            arrangement.placements.append(chosen);
        m_viewModel.saveArrangement(m_set.id, arrangement);
    });
    sheet->open();
}

AppLaunchConfigView* AppSetDetailView::configSheet() const {
    return m_configSheet;
}

AppPickerDialog* AppSetDetailView::pickerSheet() const {
    return m_picker;
}

bool AppSetDetailView::showsPlaceholder() const {
    return m_stack->currentWidget() == m_placeholder;
}

// Brings the whole pane in line with the stored set and may be called at any time. If the set is
// gone, m_set keeps its last copy, so the heading stays while the placeholder shows and the order
// controls are disabled.
void AppSetDetailView::refresh() {
    const std::optional<AppSet> current = m_viewModel.appSet(m_set.id);
    // The pane follows its set in place: a rename, a launch, any edit.
    if (current)
        m_set = *current;
    showSetTexts();
    const bool empty = !current || current->applications.isEmpty();
    // The cast gives both branches a common type, as they point to different classes.
    m_stack->setCurrentWidget(empty ? static_cast<QWidget*>(m_placeholder) : m_listPage);
    // Everything except alphabetical counts as manual here, including "mostRecent".
    const bool manual = current && current->launchOrder != AppSet::LaunchOrder::alphabetical;
    m_alphabetical->setChecked(!manual);
    m_manual->setChecked(manual);
    m_order->setText(manual ? m_manual->text() : m_alphabetical->text());
    m_order->setAccessibleName(tr("Launch order: %1").arg(m_order->text()));
    m_order->setEnabled(current.has_value());
    // There is an order to edit only when it is not alphabetical and the set has applications.
    m_editOrder->setEnabled(manual && !empty);
    followLaunch();
    followQuit();
}

void AppSetDetailView::showSetTexts() {
    m_heading->setFullText(m_set.name);
    m_list->setAccessibleName(tr("Applications in %1").arg(m_set.name));
    if (m_set.lastLaunchDate) {
        m_lastLaunch->setText(tr("Last launched: %1")
                                  .arg(RelativeDate::text(*m_set.lastLaunchDate,
                                                          m_viewModel.services().clock.now())));
    }
    // Without a date the label is hidden, so any text left from before is not seen.
    m_lastLaunch->setVisible(m_set.lastLaunchDate.has_value());
}

// Switches the launch button between its resting state and showing progress. The name is asked for
// without a set id, unlike isQuitting, so this pane does not check which set is being launched.
// Everything changed in one branch must be restored in the other.
void AppSetDetailView::followLaunch() {
    const std::optional<QString> name = m_viewModel.launchingAppName();
    m_spinner->setVisible(name.has_value());
    if (name) {
        m_launch->setText(tr("Launching %1").arg(*name));
        m_launch->setIcon(QIcon());
        UiStyle::applyFont(m_launch, UiStyle::TextStyle::subheadline);
        // The button is off while it launches, but the progress is news:
        // drawn in the normal text colour, not the disabled one.
        QPalette progress = palette();
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
            progress.setColor(QPalette::Disabled, role, progress.color(QPalette::Active, role));
        m_launch->setPalette(progress);
    } else {
        m_launch->setText(tr("Launch Apps"));
        m_launch->setIcon(Symbols::icon(QStringLiteral("play.fill")));
        UiStyle::applyFont(m_launch, UiStyle::TextStyle::body);
        // A default palette clears the colours set above, so the button inherits its palette again
        // and looks disabled when it is.
        m_launch->setPalette(QPalette());
    }
    const std::optional<AppSet> current = m_viewModel.appSet(m_set.id);
    // Needs three things: no launch in progress, a set that is still stored, and at least one
    // application in it.
    m_launch->setEnabled(!name && current && !current->applications.isEmpty());
}

void AppSetDetailView::followQuit() {
    const bool quitting = m_viewModel.isQuitting(m_set.id);
    m_quit->setText(quitting ? tr("Quitting Apps...") : tr("Quit Apps"));
    // Whether quitting is possible is left to SetQuitting, which also starts it, so the button and
    // the action share one source.
    m_quit->setEnabled(SetQuitting::isAvailable(m_viewModel, m_set.id));
}

void AppSetDetailView::launch() {
    // The launch runs on its own; the button does not wait for it.
    TrovendaleViewModel* viewModel = &m_viewModel;
    // The lambda captures the view model and a copy of the set taken at the click, not the pane.
    // Later edits therefore do not alter this launch, and it needs nothing from the pane.
    startOnNextTurn(viewModel,
                    [viewModel, set = currentSet()] { return launchSet(viewModel, set); });
}

void AppSetDetailView::openPicker() {
    if (m_picker)
        return;
    m_picker = new AppPickerDialog(m_set, m_viewModel, m_context.undoManager, m_context.catalog,
                                   m_context.icons, this);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->open();
}

LaunchOrderDialog* AppSetDetailView::orderSheet() const {
    return m_orderSheet;
}

// Stores a new order only if it differs from what the menu shows. With "mostRecent" stored,
// choosing Manual changes nothing, while choosing Alphabetical replaces it.
void AppSetDetailView::setOrder(AppSet::LaunchOrder order) {
    const std::optional<AppSet> current = m_viewModel.appSet(m_set.id);
    // Choosing "Manual" again keeps a most-recent rule as it is.
    if (!current ||
        (order == AppSet::LaunchOrder::manual &&
         current->launchOrder != AppSet::LaunchOrder::alphabetical) ||
        current->launchOrder == order) {
        // The click has already moved the check mark, so the menu is set back to what is stored
        // even though nothing was saved.
        refresh();
        return;
    }
    m_viewModel.setLaunchOrder(m_set.id, order);
    refresh();
}

void AppSetDetailView::openOrderSheet() {
    const std::optional<AppSet> current = m_viewModel.appSet(m_set.id);
    if (m_orderSheet || !current)
        return;
    // The set lists applications by id; the sheet gets this map from id to name so that it can
    // show readable rows.
    QHash<QString, QString> names;
    for (const SetMember& member : m_members->rows())
        names.insert(member.app.bundleIdentifier, member.app.name);
    m_orderSheet = new LaunchOrderDialog(m_set.name, current->applications, names, this);
    m_orderSheet->setAttribute(Qt::WA_DeleteOnClose);
    LaunchOrderDialog* sheet = m_orderSheet;
    // The new order is written only on acceptance; cancelling leaves the set as it was.
    connect(sheet, &QDialog::accepted, this,
            [this, sheet] { m_viewModel.reorderApplications(m_set.id, sheet->applications()); });
    sheet->open();
}

// The shortcut and the delegate's request both end here. Applications that are not installed are
// ignored, and one without a stored configuration counts as newly added.
void AppSetDetailView::configure(const QModelIndex& index) {
    if (!index.isValid() || !index.data(SetMembersModel::InstalledRole).toBool())
        return;
    const AppInfo app = index.data(SetMembersModel::AppInfoRole).value<AppInfo>();
    const bool isNewlyAdded = !index.data(SetMembersModel::ConfiguredRole).toBool();
    // Emitted before the sheet opens, and also when openConfigSheet then opens none because there
    // are no rules or one is already open.
    Q_EMIT configurationRequested(app, isNewlyAdded);
    openConfigSheet(app, isNewlyAdded);
}

void AppSetDetailView::openConfigSheet(const AppInfo& app, bool isNewlyAdded) {
    if (!m_context.rules || m_configSheet)
        return;
    std::optional<AppLaunchConfig> existing;
    if (!isNewlyAdded) {
        // The range loop keeps the temporary set alive while it runs, and the match is copied into
        // `existing`, so nothing refers to the temporary afterwards.
        for (const AppLaunchConfig& config : currentSet().launchConfigs) {
            if (config.bundleId == app.bundleIdentifier) {
                existing = config;
                break;
            }
        }
    }
    m_configSheet = new AppLaunchConfigView(app, existing, *m_context.rules, this);
    m_configSheet->setAttribute(Qt::WA_DeleteOnClose);
    AppLaunchConfigView* sheet = m_configSheet;
    // The configuration is saved first; accept then closes the sheet, which deletes itself.
    connect(sheet, &AppLaunchConfigView::saved, this, [this, sheet](const AppLaunchConfig& config) {
        m_viewModel.saveLaunchConfig(config, m_set.id);
        sheet->accept();
    });
    sheet->open();
}

// Removes by bundle id rather than by row number, so the call does not depend on the row's
// position in the model.
void AppSetDetailView::remove(const QModelIndex& index) {
    if (!index.isValid())
        return;
    m_viewModel.removeApplication(index.data(SetMembersModel::BundleIdRole).toString(), m_set.id);
}

// An invalid index yields a default AppInfo. Only applications with a local file URL can be shown
// in a folder.
void AppSetDetailView::reveal(const QModelIndex& index) {
    const AppInfo app = index.data(SetMembersModel::AppInfoRole).value<AppInfo>();
    if (m_context.fileViewer && app.url && app.url->isLocalFile())
        m_context.fileViewer->revealItem(
            app.url->toLocalFile(), [viewModel = QPointer<TrovendaleViewModel>(&m_viewModel)] {
                // Nothing on this desktop opens folders: say so, not nothing.
                if (viewModel)
                    viewModel->setError(TrovendaleError::invalidOperation(
                        tr("No application is installed that opens folders.")));
            });
}

// Builds a new menu for one row; the caller shows it and arranges its deletion. The folder entry
// appears only where reveal could act, using the same condition.
QMenu* AppSetDetailView::rowMenu(const QModelIndex& index) {
    auto* menu = new QMenu(this);
    // The list can change while the menu is open. A persistent index follows its row when it moves
    // and turns invalid when it is removed, which place and remove check for.
    const QPersistentModelIndex row(index);
    const AppInfo app = index.data(SetMembersModel::AppInfoRole).value<AppInfo>();
    if (m_context.fileViewer && app.url && app.url->isLocalFile()) {
        menu->addAction(Symbols::icon(QStringLiteral("folder")), tr("Open Containing Folder"), this,
                        [this, row] { reveal(row); });
        menu->addSeparator();
    }
    menu->addAction(tr("Place..."), this, [this, row] { place(row); });
    menu->addSeparator();
    menu->addAction(Symbols::icon(QStringLiteral("trash")), tr("Remove from Set"), this,
                    [this, row] { remove(row); });
    return menu;
}

bool AppSetDetailView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Delete counts; combinations such as Shift+Delete go on to the list.
        // Returning true stops the list from handling the key as well.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
            m_list->currentIndex().isValid()) {
            remove(m_list->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
