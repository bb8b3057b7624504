/*
 * Builds a three-level accessibility tree for a list view: the list, its rows, and the editor and
 * buttons of each row. A factory answers for views marked by expose; the list then makes rows on
 * demand, and a row makes its buttons likewise. What is made is registered with QAccessible and
 * kept by id, so a repeated question gets the same object, and the level that registered it
 * deletes it. Rows and buttons hold a guarded view pointer and a persistent index, which let
 * isValid notice that the view or the row has gone.
 */
#include "ListViewAccessible.h"

#include "RowButtons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>

namespace {

// The factory is asked about objects of the whole application; this dynamic property picks out the
// views that were given to expose.
const char* const exposedProperty = "vantorelleListViewAccessible";

QAccessibleInterface* faceFor(const QString&, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    // Null passes the object on, so an unmarked view keeps the face Qt would give it.
    if (!view || !view->property(exposedProperty).toBool())
        return nullptr;
    return new ListViewAccessible(view);
}

// A rectangle of the viewport on the screen.
QRect onScreen(const QAbstractItemView* view, const QRect& rect) {
    return rect.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
}

RowButtons* buttonsOf(const QAbstractItemView* view) {
    // A cross-cast from the delegate to an unrelated base: null when the delegate draws no buttons
    // of this kind, which callers have to check.
    return dynamic_cast<RowButtons*>(view->itemDelegate());
}

// One row's button, pressed as a click on it would be.
class RowButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowButtonAccessible(QAbstractItemView* view, const QModelIndex& index, int button)
        : m_view(view), m_index(index), m_button(button) {}

    bool isValid() const override {
        // Checked anew at each call, since the row may go or its buttons may become fewer: button
        // 1 is valid while the row has two and stops being so when it has one.
        RowButtons* buttons = m_view && m_index.isValid() ? buttonsOf(m_view) : nullptr;
        return buttons && m_button < buttons->rowButtonCount(m_index);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        // Going through the list gives the row face it keeps, not a second one. If the index has
        // gone, its row is -1 and child returns null.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_view);
        return list ? list->child(m_index.row()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return buttonsOf(m_view)->rowButtonName(m_index, m_button);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        return onScreen(m_view,
                        buttonsOf(m_view)->rowButtonRect(m_view->visualRect(m_index),
                                                         m_view->layoutDirection(), m_button));
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // A row scrolled wholly out of the viewport counts as invisible, and its buttons with it.
        state.invisible = !isValid() || !m_view->isVisible() ||
                          !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // QAccessible finds the press action through this cast. The action interface is a second
        // base class, so the pointer must be converted before it becomes void*.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid())
            buttonsOf(m_view)->pressRowButton(m_index, m_button);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAbstractItemView> m_view;
    // Follows the row when others are inserted or removed above it, and turns invalid when the row
    // itself is removed.
    QPersistentModelIndex m_index;
    int m_button;
};

// One row: its editor while it is open, then its buttons.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(QAbstractItemView* view, const QModelIndex& index)
        : m_view(view), m_index(index) {}
    ~RowAccessible() override {
        // The buttons were registered by this row, so they go with it. The editor's face is not in
        // the hash and is left alone.
        for (const QAccessible::Id id : std::as_const(m_buttons))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isFor(const QModelIndex& index) const { return m_index == index; }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_view);
    }
    int childCount() const override {
        if (!isValid())
            return 0;
        RowButtons* buttons = buttonsOf(m_view);
        // With an editor open and two buttons this is 3: child 0 is the editor, children 1 and 2
        // are buttons 0 and 1.
        return (editor() ? 1 : 0) + (buttons ? buttons->rowButtonCount(m_index) : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (QWidget* open = editor()) {
            if (index == 0)
                return QAccessible::queryAccessibleInterface(open);
            // From here on the index is a button number. The hash is keyed by it, so opening or
            // closing the editor does not shift the buttons already made.
            --index;
        }
        const auto known = m_buttons.constFind(index);
        if (known != m_buttons.cend())
            return QAccessible::accessibleInterface(*known);
        auto* button = new RowButtonAccessible(m_view, m_index, index);
        // Registering hands the object to QAccessible's cache; the id is what the destructor needs
        // to delete it.
        m_buttons.insert(index, QAccessible::registerAccessibleInterface(button));
        return button;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            // Comparing pointers works because child returns the registered object again; a button
            // not yet asked for is made on the way.
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* inside = child(i);
            if (inside && inside->rect().contains(x, y))
                return inside;
        }
        return nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: {
            // A model may give a spoken name of its own; without one the displayed text is read.
            const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return isValid() ? onScreen(m_view, m_view->visualRect(m_index)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        state.invisible = !m_view->isVisible() ||
                          !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        const QItemSelectionModel* selection = m_view->selectionModel();
        if (m_index.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            state.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection ||
                                    m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        state.selected = selection && selection->isSelected(m_index);
        state.focused = m_view->currentIndex() == m_index;
        // An editable item still counts as read-only when the view has no trigger that would open
        // its editor.
        state.editable = (m_index.flags() & Qt::ItemIsEditable) &&
                         m_view->editTriggers() != QAbstractItemView::NoEditTriggers;
        return state;
    }

private:
    // Finds the open editor, or null. It uses the view unchecked, so callers must have passed
    // isValid first, as childCount does, and child through it.
    QWidget* editor() const { return m_view->indexWidget(m_index); }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    // Button number to registered id; mutable because the const child fills it.
    mutable QHash<int, QAccessible::Id> m_buttons;
};

} // namespace

void ListViewAccessible::expose(QAbstractItemView* view) {
    // The static is initialised once, so a second view does not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&faceFor);
        return true;
    }();
    Q_UNUSED(installed);
    view->setProperty(exposedProperty, true);
}

ListViewAccessible::ListViewAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

ListViewAccessible::~ListViewAccessible() {
    // Deleting a row's face runs its destructor, which in turn deletes the faces of its buttons.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView* ListViewAccessible::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

int ListViewAccessible::childCount() const {
    const QAbstractItemModel* model = view()->model();
    // Rows are counted under the view's root index, the same parent child uses, so both agree on
    // which indexes exist.
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* ListViewAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    const QModelIndex row = view()->model()->index(index, 0, view()->rootIndex());
    // A row whose place another has taken since (the model changed) is made anew.
    if (const auto known = m_rows.constFind(index); known != m_rows.cend()) {
        // The cast is sound because child registers nothing but RowAccessible objects in this
        // hash. The id may no longer lead to an object, hence the null check below.
        auto* face = static_cast<RowAccessible*>(QAccessible::accessibleInterface(*known));
        if (face && face->isFor(row))
            return face;
        QAccessible::deleteAccessibleInterface(*known);
    }
    auto* face = new RowAccessible(view(), row);
    // Inserting under the same row number replaces the id of a face deleted just above.
    m_rows.insert(index, QAccessible::registerAccessibleInterface(face));
    return face;
}

int ListViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Anything that is not a row face, null included, gets -1. The search covers rows already made
    // and makes none.
    const auto* row = dynamic_cast<const RowAccessible*>(child);
    if (!row)
        return -1;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface* ListViewAccessible::childAt(int x, int y) const {
    // Screen readers ask in screen coordinates, while indexAt expects those of the viewport. A
    // point below the last row has no index and gives null.
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(inViewport);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ListViewAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    // An open editor holds the focus as a descendant of the view, so its row still counts as
    // focused.
    if (!view()->hasFocus() && !view()->isAncestorOf(QApplication::focusWidget()))
        return nullptr;
    return current.isValid() ? child(current.row()) : nullptr;
}
