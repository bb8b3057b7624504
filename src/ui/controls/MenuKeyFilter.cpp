/*
 * Watches one view's key presses and answers Shift+F10 with the view's own signal, so the slots
 * connected to it need no separate key handling.
 */
#include "MenuKeyFilter.h"

#include <QAbstractItemView>
#include <QKeyEvent>

void MenuKeyFilter::install(QAbstractItemView* view) {
    view->installEventFilter(new MenuKeyFilter(view));
}

bool MenuKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        // Shift must be the sole modifier: Ctrl+Shift+F10 passes through.
        if (view && key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            const QModelIndex current = view->currentIndex();
            if (current.isValid() && view->contextMenuPolicy() == Qt::CustomContextMenu)
                Q_EMIT view->customContextMenuRequested(view->visualRect(current).center());
            // Consumed even when no menu was requested, so the view does not see the key.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
