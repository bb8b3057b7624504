#include "KeyMonitor.h"

#include "state/TrovendaleViewModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

KeyMonitor::KeyMonitor(const TrovendaleViewModel& viewModel, QWidget& window, QAction& deleteSet,
                       QAction& addApplications, QObject* parent)
    : QObject(parent), m_viewModel(viewModel), m_window(window), m_deleteSet(deleteSet),
      m_addApplications(addApplications) {
    qApp->installEventFilter(this);
}

QAction* KeyMonitor::actionFor(int key, Qt::KeyboardModifiers modifiers) const {
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return nullptr;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return &m_deleteSet;
    if (key == Qt::Key_A)
        return &m_addApplications;
    return nullptr;
}

bool KeyMonitor::isInPlaceEditor(const QObject* watched) {
    // A list row's editor (renaming a set in place) is a text field the user
    // is typing in: select all and delete a word are its own there.
    if (!qobject_cast<const QLineEdit*>(watched))
        return false;
    for (const QObject* up = watched->parent(); up; up = up->parent()) {
        if (qobject_cast<const QAbstractItemView*>(up))
            return true;
    }
    return false;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && m_swallowKey != 0) {
        const bool same = key->key() == m_swallowKey;
        m_swallowKey = 0;
        if (same)
            return true;
    }
    if (type != QEvent::ShortcutOverride || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    QAction* action = actionFor(key->key(), key->modifiers());
    if (action && isInPlaceEditor(watched)) {
        // Claimed for the editor: no window shortcut takes the key from it.
        event->accept();
        return true;
    }
    if (!action || !m_viewModel.selectedSetId() || QApplication::activeWindow() != &m_window ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return QObject::eventFilter(watched, event);
    // Taken here, so that neither a text field nor a second shortcut sees it.
    event->accept();
    m_swallowKey = key->key();
    action->trigger();
    return true;
}
