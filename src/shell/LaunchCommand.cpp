/*
 * Launches one set for the command line and stays until its windows are placed. Meanwhile two
 * listeners on the view model print each application's name and gather the errors. Once both are
 * cut off, the gathered errors go to desktop notifications if standard error is no terminal. They
 * do not change the status returned here.
 */
#include "LaunchCommand.h"

#include "LoadedDesktop.h"
#include "TerminalText.h"
#include "platform/DesktopNotifier.h"
#include "state/TrovendaleViewModel.h"
#include "workspace/WindowPlacer.h"

#include <unistd.h>

namespace LaunchCommand {

namespace {

QCoro::Task<std::unique_ptr<DesktopNotifier>> notifierOf(LoadedDesktop& desktop) {
    // Before the arrival notifier() would return null even where the desktop has one.
    co_await desktop.arrived();
    co_return desktop.notifier();
}

} // namespace

QCoro::Task<CommandStatus> launch(CommandContext& context, QStringList args) {
    // Where no terminal shows the errors, desktop notifications do too.
    const bool notifies = !::isatty(STDERR_FILENO);
    // A lone --id is taken as a set's name, since the option counts only with a value after it.
    const bool byId = args.size() == 2 && args[0] == QLatin1String("--id");
    if (args.size() != 1 && !byId)
        co_return CommandStatus::usageError;
    TrovendaleViewModel& viewModel = context.viewModel;

    QStringList errors;
    if (viewModel.error()) // published during start-up
        errors.append(viewModel.error()->errorDescription());
    const auto errorWatch =
        QObject::connect(&viewModel, &TrovendaleViewModel::errorChanged, &viewModel, [&] {
            if (viewModel.error())
                errors.append(viewModel.error()->errorDescription());
        });
    QTextStream& out = context.out;
    const auto progress = QObject::connect(
        &viewModel, &TrovendaleViewModel::launchingAppNameChanged, &viewModel, [&] {
            if (viewModel.launchingAppName())
                out << "Launching " << TerminalText::escaped(*viewModel.launchingAppName())
                    << Qt::endl;
        });

    // The set is looked up with the listeners already connected, so an error published by the
    // lookup is gathered too.
    if (const auto set = byId ? context.findSetById(args[1]) : context.findSet(args.first()))
        co_await viewModel.launchAppSet(*set);
    // The windows are placed as they appear, which may be after the last start.
    if (WindowPlacer* placer = viewModel.services().placer)
        co_await placer->settled();
    // Both listeners hold references to locals of this coroutine, which end with it while the view
    // model may live on.
    QObject::disconnect(progress);
    QObject::disconnect(errorWatch);

    std::unique_ptr<DesktopNotifier> notifier;
    if (notifies && !errors.isEmpty())
        notifier = co_await notifierOf(context.desktop);
    if (notifier) {
        for (const QString& error : errors) {
            const QString summary = QStringLiteral("Vantorelle");
            const bool shown = co_await notifier->notify(summary, error);
            if (!shown)
                break; // no notification server answers
        }
    }
    co_return CommandStatus::done;
}

} // namespace LaunchCommand
