#include "UndoManager.h"

void UndoManager::registerUndo(Action action) {
    switch (m_mode) {
    case Mode::undoing:
        m_redo.append(std::move(action));
        break;
    case Mode::redoing:
        m_undo.append(std::move(action));
        break;
    case Mode::normal:
        m_undo.append(std::move(action));
        m_redo.clear();
        break;
    }
}

void UndoManager::undo() {
    if (m_undo.isEmpty())
        return;
    const Action action = m_undo.takeLast();
    m_mode = Mode::undoing;
    action();
    m_mode = Mode::normal;
}

void UndoManager::redo() {
    if (m_redo.isEmpty())
        return;
    const Action action = m_redo.takeLast();
    m_mode = Mode::redoing;
    action();
    m_mode = Mode::normal;
}

void UndoManager::removeAllActions() {
    m_undo.clear();
    m_redo.clear();
}
