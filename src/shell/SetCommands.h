#pragma once

#include "CommandContext.h"

// The subcommands that read and edit the sets.
namespace SetCommands {
CommandStatus list(CommandContext& context, const QStringList& args);
CommandStatus create(CommandContext& context, const QStringList& args);
CommandStatus rename(CommandContext& context, const QStringList& args);
CommandStatus duplicate(CommandContext& context, const QStringList& args);
CommandStatus remove(CommandContext& context, const QStringList& args); // "delete"
CommandStatus addApps(CommandContext& context, const QStringList& args);
CommandStatus removeApp(CommandContext& context, const QStringList& args);
CommandStatus order(CommandContext& context, const QStringList& args);
// export NAME [FILE] | export --all [FILE]: the set's transfer form, or an
// array of every set's, to FILE or standard output.
CommandStatus exportSets(CommandContext& context, const QStringList& args);
// import FILE...: every set of every file, or nothing when one fails.
CommandStatus importSets(CommandContext& context, const QStringList& args);
} // namespace SetCommands
