/*
 * Switches one flag in a copy of the set's arrangement and saves that arrangement whole, so the
 * placements in it are kept. A name that findSet does not find changes nothing.
 */
#include "MenuCommand.h"

#include "state/TrovendaleViewModel.h"

namespace MenuCommand {

CommandStatus menu(CommandContext& context, const QStringList& args) {
    if (args.size() != 2 || (args[1] != QLatin1String("on") && args[1] != QLatin1String("off")))
        return CommandStatus::usageError;
    const auto set = context.findSet(args[0]);
    if (!set)
        return CommandStatus::done;
    SetArrangement arrangement = set->arrangement;
    arrangement.inApplicationsMenu = args[1] == QLatin1String("on");
    context.viewModel.saveArrangement(set->id, arrangement);
    return CommandStatus::done;
}

} // namespace MenuCommand
