/*
 * Lays out tiles in a wrapping grid whose height follows from its width, the model's row count and
 * the tile height, with its own scroll bars off. The column rule in columnsFor feeds both the grid
 * cell and heightForWidth, so a change there moves both. Clicks and plain Space leave as toggled,
 * while pointer moves go to the delegate, which keeps the hover state.
 */
#include "AppGridView.h"

#include "AppTileDelegate.h"
#include "state/AppCatalogModel.h"

#include <QKeyEvent>
#include <QScrollBar>

AppGridView::AppGridView(QWidget* parent) : QListView(parent) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, move events come only while a button is held, and the hover wash would not
    // follow the pointer.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractItemView::clicked, this, &AppGridView::toggled);
}

void AppGridView::setTileDelegate(AppTileDelegate* delegate) {
    m_delegate = delegate;
    setItemDelegate(delegate);
    updateGrid();
}

// One spacing is added to the width because n columns have n - 1 gaps. A width of 600 gives 616 /
// 146 = 4 columns of (600 - 48) / 4 = 138; at 700 there are still 4, and 163 is capped to 150.
// Below 130 it stays at one column of 130.
QPair<int, int> AppGridView::columnsFor(int width) {
    const int columns = qMax(1, (width + spacing) / (minimumColumn + spacing));
    const int column =
        qBound(minimumColumn, (width - (columns - 1) * spacing) / columns, maximumColumn);
    return {columns, column};
}

QRect AppGridView::tileRect(const QModelIndex& index, const QWidget* ancestor) const {
    const QRect cell = visualRect(index);
    return {viewport()->mapTo(ancestor, cell.topLeft()), cell.size()};
}

// Goes past the delegate's paint(), which skips tiles in flight. The state flags are cleared so
// that the copy carries no focus ring.
void AppGridView::paintTile(QPainter* painter, const QModelIndex& index, const QRect& cell) const {
    if (!m_delegate)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    m_delegate->paintTile(painter, option, index);
}

bool AppGridView::animates() const {
    return style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, this) > 0;
}

int AppGridView::cellHeight() const {
    return AppTileDelegate::tileHeight(font()) + spacing;
}

// Rounds up to whole rows: 9 tiles in 4 columns make (9 + 3) / 4 = 3. No model or no rows gives
// height 0.
int AppGridView::heightForWidth(int width) const {
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    const int columns = columnsFor(width).first;
    const int rows = (count + columns - 1) / columns;
    return rows * cellHeight();
}

QSize AppGridView::sizeHint() const {
    return {minimumColumn + spacing, heightForWidth(width())};
}

QSize AppGridView::minimumSizeHint() const {
    return {minimumColumn + spacing, 0};
}

void AppGridView::updateGrid() {
    const int column = columnsFor(width()).second;
    setGridSize(QSize(column + spacing, cellHeight()));
}

void AppGridView::resizeEvent(QResizeEvent* event) {
    updateGrid();
    QListView::resizeEvent(event);
}

void AppGridView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
        event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        Q_EMIT toggled(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void AppGridView::mouseMoveEvent(QMouseEvent* event) {
    // Between tiles indexAt() is invalid, its data an empty string, and that ends the hover.
    if (m_delegate)
        m_delegate->setHovered(
            indexAt(event->position().toPoint()).data(AppCatalogModel::BundleIdRole).toString());
    QListView::mouseMoveEvent(event);
}

void AppGridView::leaveEvent(QEvent* event) {
    if (m_delegate)
        m_delegate->setHovered({});
    QListView::leaveEvent(event);
}

void AppGridView::focusInEvent(QFocusEvent* event) {
    // Space needs a current tile, so the first focus picks the first one; a valid earlier one is
    // kept.
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    QListView::focusInEvent(event);
}
