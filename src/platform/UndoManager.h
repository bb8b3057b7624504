#pragma once

#include <QList>
#include <functional>

// Undo and redo over closures. A registration made while undoing goes onto
// the redo stack; any other registration clears the redo stack.
class UndoManager {
public:
    using Action = std::function<void()>;

    void registerUndo(Action action);
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();
    void removeAllActions();

private:
    enum class Mode { normal, undoing, redoing };
    QList<Action> m_undo;
    QList<Action> m_redo;
    Mode m_mode = Mode::normal;
};
