#pragma once

#include <QStringList>
#include <QTextStream>

class TrovendaleViewModel;
struct AppSet;

// What a subcommand works with.
struct CommandContext {
    TrovendaleViewModel& viewModel;
    QTextStream& out;
    QTextStream& err;

    // The set with exactly this name; none (and the not-found error printed) otherwise.
    const AppSet* findSet(const QString& name) const;
};

// A subcommand's result: an exit status, or a usage error.
enum class CommandStatus { done, usageError };
