#pragma once

#include "model/AppSet.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

class LaunchConfigRules;
class LoadedDesktop;
class TrovendaleViewModel;

// What a subcommand works with.
struct CommandContext {
    TrovendaleViewModel& viewModel;
    QTextStream& out;
    QTextStream& err;
    LaunchConfigRules& rules;
    LoadedDesktop& desktop; // the desktop's parts, which may arrive after the start

    // A copy of the set with exactly this name; none (and the not-found error
    // printed) otherwise.
    std::optional<AppSet> findSet(const QString& name) const;
    // The same by the set's id (as the set's menu entry names it), which a rename keeps.
    std::optional<AppSet> findSetById(const QString& id) const;
};

// A subcommand's result: an exit status, or a usage error.
// done: the exit status tells whether the view model published an error;
// failed: the command printed its own error (exit status 1).
enum class CommandStatus { done, failed, usageError };
