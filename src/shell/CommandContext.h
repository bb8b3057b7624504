#pragma once

#include <QStringList>
#include <QTextStream>

class LaunchConfigRules;
class TrovendaleViewModel;
struct AppSet;

// What a subcommand works with.
struct CommandContext {
    TrovendaleViewModel& viewModel;
    QTextStream& out;
    QTextStream& err;
    LaunchConfigRules& rules;

    // The set with exactly this name; none (and the not-found error printed) otherwise.
    const AppSet* findSet(const QString& name) const;
};

// A subcommand's result: an exit status, or a usage error.
// done: the exit status tells whether the view model published an error;
// failed: the command printed its own error (exit status 1).
enum class CommandStatus { done, failed, usageError };
