/*
 * Turns the windows open now into a stored set. It waits for the desktop's parts, takes a capture
 * against the installed applications, reports what was left out, and then creates the set through
 * the view model. Notes go to standard error and the captured IDs to standard output, so the
 * output can be piped.
 */
#include "CaptureCommand.h"

#include "AppsCommand.h"
#include "LoadedDesktop.h"
#include "TerminalText.h"
#include "state/TrovendaleViewModel.h"
#include "workspace/SetCapture.h"

namespace CaptureCommand {

QCoro::Task<CommandStatus> capture(CommandContext& context, QStringList args) {
    // Takes the option out wherever it stands, so what is left must be the name alone.
    const bool all = args.removeAll(QStringLiteral("--all-workspaces")) > 0;
    if (args.size() != 1)
        co_return CommandStatus::usageError;
    TrovendaleViewModel& viewModel = context.viewModel;
    const ViewModelServices& services = viewModel.services();
    // The session's own placer, where it has one: without it the running applications are taken.
    co_await context.desktop.arrived();
    const SetCapture captured = co_await SetCapture::take(
        context.desktop.placer(), services.workspace, AppsCommand::installedApps(context), all);
    if (!captured.placesKnown)
        context.err << "vantorelle: this desktop does not show this program its windows: the "
                       "applications running now are taken, without places\n";
    for (const QString& title : captured.skippedTitles)
        context.err << "vantorelle: skipped a window no installed application claims: \""
                    << TerminalText::escaped(title) << "\"\n";
    // Checked before the view model is touched, so an empty capture makes no set.
    if (captured.applications.isEmpty()) {
        context.err << (captured.placesKnown
                            ? "vantorelle: no window of an installed application is open\n"
                            : "vantorelle: no installed application is running\n");
        co_return CommandStatus::failed;
    }
    // createAppSet is given only the name and the placements, so the applications are handed over
    // as the selection, which has to be set first.
    viewModel.setSelectedApps(captured.applications);
    const std::optional<AppSet> created =
        viewModel.createAppSet(args.first(), nullptr, captured.arrangement.placements);
    if (!created)
        co_return CommandStatus::done; // the view model said why
    for (const QString& bundleId : captured.applications)
        context.out << TerminalText::escaped(bundleId) << '\n';
    co_return CommandStatus::done;
}

} // namespace CaptureCommand
