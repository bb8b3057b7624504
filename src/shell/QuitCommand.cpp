#include "QuitCommand.h"

#include "state/TrovendaleViewModel.h"

namespace QuitCommand {

QCoro::Task<CommandStatus> quit(CommandContext& context, QStringList args) {
    if (args.size() != 1)
        co_return CommandStatus::usageError;
    // What still runs is published as an error, which the command line prints.
    if (const auto set = context.findSet(args.first()))
        co_await context.viewModel.quitAppSet(*set);
    co_return CommandStatus::done;
}

} // namespace QuitCommand
