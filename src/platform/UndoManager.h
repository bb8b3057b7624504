#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// Undo and redo over closures, each step with an action name for the Edit
// menu ("Undo Rename Set"). A registration made while a step is undone goes
// onto the redo stack, one made while it is redone onto the undo stack, each
// under the name of that step; any other registration clears the redo stack.
class UndoManager : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;
    // Work done on the next turn; it is given the manager to register its
    // inverse with, or null when the manager is gone by then.
    using DeferredWork = std::function<QCoro::Task<>(UndoManager*)>;

    explicit UndoManager(QObject* parent = nullptr);

    void registerUndo(const QString& actionName, Action action);
    void registerUndo(Action action) { registerUndo(QString(), std::move(action)); }
    // Undoing runs `work` on the next turn of the event loop (when `context`
    // still exists), still as part of the step, so that what it registers up
    // to its first suspension lands on the opposite stack.
    void registerUndoOnNextTurn(const QString& actionName, QObject* context, DeferredWork work);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo" and "Redo", followed by the action name when there is one.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;
    bool isUndoing() const { return m_step.direction == Direction::undo; }
    bool isRedoing() const { return m_step.direction == Direction::redo; }

    void undo();
    void redo();
    void removeAllActions();

Q_SIGNALS:
    // canUndo(), canRedo() or one of the action names changed.
    void changed();

private:
    enum class Direction { none, undo, redo };
    struct Step {
        Direction direction = Direction::none;
        QString actionName;
    };
    struct Entry {
        QString actionName;
        Action action;
    };
    struct Snapshot {
        bool canUndo;
        bool canRedo;
        QString undoName;
        QString redoName;
        bool operator==(const Snapshot&) const = default;
    };

    void perform(QList<Entry>& stack, Direction direction);
    void performInStep(const Step& step, const Action& work);
    Snapshot snapshot() const;
    void emitIfChanged(const Snapshot& before);

    QList<Entry> m_undo;
    QList<Entry> m_redo;
    Step m_step;
};
