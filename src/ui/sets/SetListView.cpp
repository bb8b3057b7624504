/*
 * Tells selection by the user apart from selection by code. Each input handler notes the selected
 * index, lets QListView act, and has reportChange() compare; a selection set from code outside
 * these handlers emits no userSelected.
 */
#include "SetListView.h"

#include "ui/controls/ListViewAccessible.h"

SetListView::SetListView(QWidget* parent) : QListView(parent) {
    ListViewAccessible::expose(this);
}

// Without a model there may be no selection model, which counts as nothing selected.
QPersistentModelIndex SetListView::selectedIndex() const {
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    return selected.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(selected.first());
}

// Persistent indexes follow their rows, so a row that merely moves during the event is no change.
// Clearing the selection is one, and emits an invalid index.
void SetListView::reportChange(const QPersistentModelIndex& before) {
    const QPersistentModelIndex after = selectedIndex();
    if (after != before)
        Q_EMIT userSelected(after);
}

void SetListView::mousePressEvent(QMouseEvent* event) {
    const QPersistentModelIndex before = selectedIndex();
    QListView::mousePressEvent(event);
    reportChange(before);
}

// Dragging with the button held can also move the selection.
void SetListView::mouseMoveEvent(QMouseEvent* event) {
    const QPersistentModelIndex before = selectedIndex();
    QListView::mouseMoveEvent(event);
    reportChange(before);
}

void SetListView::keyPressEvent(QKeyEvent* event) {
    const QPersistentModelIndex before = selectedIndex();
    QListView::keyPressEvent(event);
    reportChange(before);
}

void SetListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
    // QListView lays every row out again on any change of data, 10,000 rows
    // for one rename; rows of one size keep their places, so only the
    // changed rows are painted again.
    if (uniformItemSizes() && viewMode() == ListMode && !isWrapping()) {
        // Names the grandparent on purpose, to pass over QListView's own version.
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}
