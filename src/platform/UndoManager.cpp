/*
 * Runs closures off two stacks, with m_step telling registerUndo() which stack a new closure goes
 * on. perform() pops an entry and runs it through performInStep(), which sets m_step for that call
 * alone. Changes to the stacks sit between snapshot() and emitIfChanged(), so changed() is sent
 * only when the availability or a name differs.
 */
#include "UndoManager.h"

#include "NextTurn.h"

#include <QPointer>
#include <optional>
#include <utility>

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

void UndoManager::registerUndo(const QString& actionName, Action action) {
    const Snapshot before = snapshot();
    switch (m_step.direction) {
    case Direction::undo:
        // The name passed in is ignored during a step: undoing "Rename" files its inverse under
        // "Rename", so Redo shows the same name.
        m_redo.append({m_step.actionName, std::move(action)});
        break;
    case Direction::redo:
        m_undo.append({m_step.actionName, std::move(action)});
        break;
    case Direction::none:
        m_undo.append({actionName, std::move(action)});
        m_redo.clear();
        break;
    }
    emitIfChanged(before);
}

void UndoManager::registerUndoOnNextTurn(const QString& actionName, QObject* context,
                                         DeferredWork work) {
    QPointer<QObject> target(context);
    registerUndo(actionName, [this, target, work = std::move(work)] {
        if (!target)
            return;
        // By the next turn this step has ended; the work takes it along.
        QPointer<UndoManager> manager(this);
        // m_step is copied while the action still runs; by the next turn it has been restored and
        // would send the inverse to the undo stack.
        startOnNextTurn(target, [manager, step = m_step, work] {
            if (!manager)
                return work(nullptr);
            std::optional<QCoro::Task<>> task;
            manager->performInStep(step, [&] { task.emplace(work(manager.data())); });
            return std::move(*task);
        });
    });
}

QString UndoManager::undoActionName() const {
    return m_undo.isEmpty() ? QString() : m_undo.last().actionName;
}

QString UndoManager::redoActionName() const {
    return m_redo.isEmpty() ? QString() : m_redo.last().actionName;
}

QString UndoManager::undoMenuItemTitle() const {
    const QString name = undoActionName();
    return name.isEmpty() ? tr("Undo") : tr("Undo %1").arg(name);
}

QString UndoManager::redoMenuItemTitle() const {
    const QString name = redoActionName();
    return name.isEmpty() ? tr("Redo") : tr("Redo %1").arg(name);
}

void UndoManager::undo() {
    perform(m_undo, Direction::undo);
}

void UndoManager::redo() {
    perform(m_redo, Direction::redo);
}

void UndoManager::perform(QList<Entry>& stack, Direction direction) {
    if (stack.isEmpty())
        return;
    const Snapshot before = snapshot();
    // Taken off before it runs, so that the closure stays alive in this frame whatever the action
    // does to the stacks.
    const Entry entry = stack.takeLast();
    performInStep({direction, entry.actionName}, entry.action);
    emitIfChanged(before);
}

void UndoManager::performInStep(const Step& step, const Action& work) {
    struct Restore {
        Step& current;
        // The destructor puts the former step back even when the work throws, and nested steps
        // unwind in order.
        Step saved;
        ~Restore() { current = std::move(saved); }
    } restore{m_step, std::exchange(m_step, step)};
    work();
}

void UndoManager::removeAllActions() {
    const Snapshot before = snapshot();
    m_undo.clear();
    m_redo.clear();
    emitIfChanged(before);
}

UndoManager::Snapshot UndoManager::snapshot() const {
    return {canUndo(), canRedo(), undoActionName(), redoActionName()};
}

void UndoManager::emitIfChanged(const Snapshot& before) {
    if (snapshot() != before)
        Q_EMIT changed();
}
