#pragma once

#include "CommandContext.h"

#include <QCoroTask>

// The subcommands that set and try out launch configurations.
namespace ConfigCommands {
// Refuses what the configuration sheet would refuse, and stores nothing then.
CommandStatus configure(CommandContext& context, const QStringList& args);
QCoro::Task<CommandStatus> test(CommandContext& context, QStringList args);
} // namespace ConfigCommands
