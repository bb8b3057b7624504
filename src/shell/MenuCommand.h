#pragma once

#include "CommandContext.h"

// `vantorelle menu NAME on|off`: shows the set in the desktop's application
// menu (an entry that launches it) or takes it out.
namespace MenuCommand {

CommandStatus menu(CommandContext& context, const QStringList& args);

} // namespace MenuCommand
