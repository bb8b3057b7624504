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
