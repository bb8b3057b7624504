#pragma once

#include "CommandContext.h"
#include "model/AppPlacement.h"

#include <QStringList>
#include <variant>

// `vantorelle place NAME APP_ID --workspace N|current [--maximised | --left-half |
// --right-half | --rect X,Y,W,H[@MONITOR]]` sets where the application's
// windows go when the set launches; `--clear` takes its placement away.
namespace PlaceCommand {

struct Clear {};
// The placement the options after NAME and APP_ID ask for (bundleId left
// empty), `Clear`, or the text of what is wrong with them.
std::variant<AppPlacement, Clear, QString> parseOptions(const QStringList& options);

CommandStatus place(CommandContext& context, const QStringList& args);

} // namespace PlaceCommand
