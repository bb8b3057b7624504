#pragma once

#include "CommandContext.h"

#include <QCoroTask>

// `vantorelle launch NAME`: launches the set of that exact name. Prints
// "Launching " and the name of each application as it starts; the errors
// published go to standard error and, when that is no terminal (a keyboard
// shortcut, a desktop launcher), also to desktop notifications.
namespace LaunchCommand {

QCoro::Task<CommandStatus> launch(CommandContext& context, QStringList args);

} // namespace LaunchCommand
