#pragma once

#include "CommandContext.h"

#include <QCoroTask>

// `vantorelle quit NAME`: asks the running applications of the set of that
// exact name to close, last launched first. Those still running once each
// has had its time are named on standard error, and the status is 1.
namespace QuitCommand {

QCoro::Task<CommandStatus> quit(CommandContext& context, QStringList args);

} // namespace QuitCommand
