#pragma once

#include "workspace/WorkspaceError.h"

#include <QCoroTask>
#include <optional>

// The outcome of one helper operation run to its end in virtual time.
struct Outcome {
    bool finished = false;
    std::optional<WorkspaceError> error;
};

inline QCoro::Task<> recordOutcome(QCoro::Task<> task, Outcome& outcome) {
    try {
        co_await task;
    } catch (const WorkspaceError& error) {
        outcome.error = error;
    }
    outcome.finished = true;
}

// The same for an operation with a result, kept in `result` when it returns.
template <typename T>
QCoro::Task<> recordOutcome(QCoro::Task<T> task, Outcome& outcome, T& result) {
    try {
        result = co_await task;
    } catch (const WorkspaceError& error) {
        outcome.error = error;
    }
    outcome.finished = true;
}
