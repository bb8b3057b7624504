#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>

// Starts a task on the next turn of the event loop. A QCoro task runs at once
// up to its first suspension; work that must happen "later" (undo steps, the
// start-up refresh, folder-change handling) goes through here instead.
// Nothing runs if `context` is gone by then. Whatever the task throws is
// written to the log. The starter should call a coroutine that takes its
// arguments by value, not be a capturing coroutine.
void startOnNextTurn(QObject* context, std::function<QCoro::Task<>()> starter);
