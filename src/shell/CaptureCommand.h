#pragma once

#include "CommandContext.h"

#include <QCoroTask>

// `vantorelle capture NAME [--all-workspaces]`: makes a set of the
// applications with windows open now (on the current workspace, or on all),
// each placed where its main window is. Windows that no installed entry
// claims are named on standard error as skipped.
namespace CaptureCommand {

QCoro::Task<CommandStatus> capture(CommandContext& context, QStringList args);

} // namespace CaptureCommand
