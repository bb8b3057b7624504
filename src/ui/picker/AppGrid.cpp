/*
 * Shows the catalogue as two grids of tiles, selected and available, each with its own filter
 * model over the same source. Activating a tile does not change the selection here: toggled() goes
 * out, and the tile changes sections once setSelectedApps() is called with the new list. Focus and
 * flight are handled right after the signal, so they count on that call being made while it is
 * sent. The setters pass their values to the filters and end in refresh(), which works out from
 * the row counts what is visible and then emits contentsChanged().
 */
#include "AppGrid.h"

#include "AppGridView.h"
#include "AppTileDelegate.h"
#include "TileFlight.h"
#include "state/AppCatalogModel.h"
#include "state/AppFilterModel.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QLabel* sectionHeader(QWidget* parent) {
    auto* label = new QLabel(parent);
    UiStyle::applyFont(label, UiStyle::TextStyle::headline);
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, UiStyle::secondary(label->palette()));
    label->setPalette(secondary);
    return label;
}

QSet<QString> toSet(const QStringList& list) {
    return QSet<QString>(list.begin(), list.end());
}
} // namespace

AppGrid::AppGrid(Mode mode, AppCatalogModel& catalog, AppIconCache& icons, QWidget* parent)
    : QWidget(parent), m_mode(mode),
      m_selected(new AppFilterModel(AppFilterModel::Section::selected, this)),
      m_available(new AppFilterModel(AppFilterModel::Section::available, this)),
      m_scroll(new QScrollArea(this)) {
    // A change in the catalogue reaches this widget only through these signals, and each of them
    // can change the row counts that refresh() works from.
    for (AppFilterModel* model : {m_selected, m_available}) {
        model->setSourceModel(&catalog);
        connect(model, &QAbstractItemModel::rowsInserted, this, &AppGrid::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &AppGrid::refresh);
        connect(model, &QAbstractItemModel::modelReset, this, &AppGrid::refresh);
        connect(model, &QAbstractItemModel::layoutChanged, this, &AppGrid::refresh);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setSpacing(12);
    m_selectedHeader = sectionHeader(content);
    m_selectedView = new AppGridView(content);
    // The models have to be set before the selection models are connected below, since setModel()
    // gives a view a new selection model.
    m_selectedView->setModel(m_selected);
    m_selectedView->setTileDelegate(new AppTileDelegate(icons, true, m_selectedView));
    m_selectedView->setAccessibleName(tr("Selected applications"));
    m_divider = new QFrame(content);
    static_cast<QFrame*>(m_divider)->setFrameShape(QFrame::HLine);
    static_cast<QFrame*>(m_divider)->setFrameShadow(QFrame::Sunken);
    m_availableHeader = sectionHeader(content);
    m_availableHeader->setText(tr("Available"));
    m_availableView = new AppGridView(content);
    m_availableView->setModel(m_available);
    m_availableView->setTileDelegate(new AppTileDelegate(icons, false, m_availableView));
    m_availableView->setAccessibleName(tr("Available applications"));
    sections->addWidget(m_selectedHeader);
    sections->addWidget(m_selectedView);
    sections->addSpacing(8);
    sections->addWidget(m_divider);
    sections->addSpacing(8);
    sections->addWidget(m_availableHeader);
    sections->addWidget(m_availableView);
    sections->addStretch(1);

    // The content was made without a parent, and the scroll area becomes its owner here. Its
    // layout has to be in place by now for it to be shown properly.
    m_scroll->setWidget(content);
    // The content follows the width of the viewport, which is why no horizontal scroll bar is
    // needed.
    m_scroll->setWidgetResizable(true);
    // The grids take the focus and keep their current tile in sight; the area
    // around them is no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    m_noResults = makeNoResults();
    // Shares the place of the scroll area: refresh() shows one of the two and hides the other, and
    // the visible one takes the whole height.
    layout->addWidget(m_noResults, 1);

    // Made on the content, the same widget that tileRect() is given below, so that tiles are
    // measured and flown in the same coordinates and scroll along.
    m_flight = new TileFlight(content);
    for (AppGridView* view : {m_selectedView, m_availableView}) {
        connect(view, &AppGridView::toggled, this, [this, view](const QModelIndex& index) {
            // Identifier, rectangle and row are all read before toggled() is sent, because the
            // filters may change during it and the index then no longer stands for this tile.
            const QString bundleId = index.data(AppCatalogModel::BundleIdRole).toString();
            // A tile toggled again in mid-flight sets off from where it is now, not from its place
            // in the grid, and so does not jump.
            const QRect from = m_flight->isFlying(bundleId)
                                   ? m_flight->currentRect(bundleId)
                                   : view->tileRect(index, m_scroll->widget());
            const int row = index.row();
            Q_EMIT toggled(bundleId); // the tile moves to the other section
            AppGridView* target = view == m_selectedView ? m_availableView : m_selectedView;
            keepFocus(view, target, bundleId, row);
            if (view->animates())
                m_flight->launch(bundleId, from, target);
        });
        // The scroll area scrolls for the grids: keep the current tile in sight.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view](const QModelIndex& current) {
                    // There is no current tile when a grid has become empty, for example.
                    if (!current.isValid())
                        return;
                    // The margins are half the tile and 8 more, so the whole tile comes into sight
                    // with some room around it: a tile 100 wide centred at 150 asks for 92 to 208.
                    const QRect tile = view->visualRect(current);
                    const QPoint centre = view->mapTo(m_scroll->widget(), tile.center());
                    m_scroll->ensureVisible(centre.x(), centre.y(), tile.width() / 2 + 8,
                                            tile.height() / 2 + 8);
                });
    }
    // None of the signals may have come yet, so the first visibilities and texts are set here.
    refresh();
}

// Builds the block once. Its message and whether the button shows are left to refresh(), as they
// depend on the search and the mode.
QWidget* AppGrid::makeNoResults() {
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 40, 0, 40);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto* symbol = new QLabel(block);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(Symbols::tinted(QStringLiteral("magnifyingglass"),
                                      UiStyle::systemSize(36, font()),
                                      UiStyle::secondary(palette()), devicePixelRatioF()));
    layout->addWidget(symbol);
    auto* title = new QLabel(tr("No Applications Found"), block);
    title->setAlignment(Qt::AlignCenter);
    UiStyle::applyFont(title, UiStyle::TextStyle::headline);
    layout->addWidget(title);
    m_noResultsMessage = new QLabel(block);
    m_noResultsMessage->setAlignment(Qt::AlignCenter);
    // The message repeats what the user typed, and markup in it is to appear as typed.
    m_noResultsMessage->setTextFormat(Qt::PlainText);
    m_noResultsMessage->setWordWrap(true);
    QPalette secondary = m_noResultsMessage->palette();
    secondary.setColor(QPalette::WindowText, UiStyle::secondary(palette()));
    m_noResultsMessage->setPalette(secondary);
    layout->addWidget(m_noResultsMessage);
    m_clearSearch = new QPushButton(tr("Clear Search"), block);
    // In a dialog a push button is otherwise an auto-default one, which Return could press.
    m_clearSearch->setAutoDefault(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 8, 0, 0);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_clearSearch);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    layout->addStretch(1);
    // Only asks for it: the search text stays until setSearchText() is called.
    connect(m_clearSearch, &QPushButton::clicked, this, &AppGrid::clearSearchRequested);
    return block;
}

// Runs after toggled(), when the tile has changed sections. It tries the tile in its new section,
// then a neighbour in the old one, then the new section, and leaves the focus alone if neither
// grid has a visible tile.
void AppGrid::keepFocus(AppGridView* from, AppGridView* to, const QString& bundleId, int row) {
    // The section the tile left may have just hidden, which would hand the
    // focus on to the sheet's buttons: it stays on the tile, in the grid.
    const auto focusOn = [](AppGridView* view, const QModelIndex& index) {
        // In this order the index given here stands, even if the view picks a current tile of its
        // own on getting the focus.
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(index);
    };
    QAbstractItemModel* moved = to->model();
    // The two sections are separate models, so an index of one means nothing in the other and the
    // tile is looked up by its identifier.
    const QModelIndexList found = moved->match(moved->index(0, 0), AppCatalogModel::BundleIdRole,
                                               bundleId, 1, Qt::MatchExactly);
    // isVisibleTo() leaves aside whether the window itself is shown and tells only whether
    // refresh() has hidden the section.
    if (!found.isEmpty() && to->isVisibleTo(this)) {
        focusOn(to, found.first());
        return;
    }
    // Left out by the search: its neighbour in the section it left.
    for (AppGridView* view : {from, to}) {
        const int count = view->model()->rowCount();
        if (count > 0 && view->isVisibleTo(this)) {
            // The next tile has moved up into the old row. If the last of five left, row 4 is gone
            // and min(4, 3) gives the new last one.
            focusOn(view, view->model()->index(std::min(row, count - 1), 0));
            return;
        }
    }
}

QList<QWidget*> AppGrid::tabOrder() const {
    // The button is in the block that shows only when both grids are hidden, so Tab meets either
    // the button or the grids.
    return {m_clearSearch, m_selectedView, m_availableView};
}

void AppGrid::setSearchText(const QString& text) {
    m_searchText = text;
    for (AppFilterModel* model : {m_selected, m_available})
        model->setSearchText(text);
    // Needed beside the signals: if one search without matches follows another, no row changes and
    // no signal comes, yet the message has to name the new text.
    refresh();
}

void AppGrid::setSelectedApps(const QStringList& bundleIds) {
    const QSet<QString> selected = toSet(bundleIds);
    for (AppFilterModel* model : {m_selected, m_available})
        model->setSelectedApps(selected);
    refresh();
}

void AppGrid::setExcludedApps(const QStringList& bundleIds) {
    // Only the available section leaves these out; one that is also selected still shows among the
    // selected.
    m_available->setExcludedApps(toSet(bundleIds));
    refresh();
}

int AppGrid::matchCount() const {
    // Nothing is held back from a new set: its two sections are every match.
    return selectedCount() + availableCount();
}

int AppGrid::selectedCount() const {
    return m_selected->rowCount();
}

int AppGrid::availableCount() const {
    return m_available->rowCount();
}

int AppGrid::resultCount() const {
    // With 3 selected and 5 available a new set has 8 results, while an existing set has 5,
    // counting only what can still be added.
    return m_mode == Mode::newSet ? matchCount() : availableCount();
}

void AppGrid::refresh() {
    const int selected = selectedCount();
    const int available = availableCount();
    const bool empty = selected + available == 0;
    m_scroll->setVisible(!empty);
    m_noResults->setVisible(empty);
    const QString& search = m_searchText;
    if (!search.isEmpty())
        m_noResultsMessage->setText(tr("No applications match '%1'").arg(search));
    else if (m_mode == Mode::existingSet)
        m_noResultsMessage->setText(tr("All matching applications are already in this set"));
    // In a new set without a search neither text above is set, so the message is hidden rather
    // than left with an old one.
    m_noResultsMessage->setVisible(!search.isEmpty() || m_mode == Mode::existingSet);
    m_clearSearch->setVisible(!search.isEmpty());

    m_selectedHeader->setText(tr("%n Selected", nullptr, int(selected)));
    m_selectedHeader->setVisible(selected > 0);
    m_selectedView->setVisible(selected > 0);
    m_divider->setVisible(selected > 0);
    // With nothing selected the available grid stands alone and needs no header to tell it apart.
    m_availableHeader->setVisible(selected > 0 && available > 0);
    m_availableView->setVisible(available > 0);
    // The grids do not scroll themselves, so the layout has to ask again for the height that their
    // new row counts need.
    m_selectedView->updateGeometry();
    m_availableView->updateGeometry();
    // One setter call can send this several times, as the models' signals run refresh() as well as
    // the setter itself.
    Q_EMIT contentsChanged();
}
