#include "CaptureCommand.h"

#include "AppsCommand.h"
#include "TerminalText.h"
#include "state/TrovendaleViewModel.h"
#include "workspace/SetCapture.h"
#include "workspace/WindowPlacer.h"

namespace CaptureCommand {

QCoro::Task<CommandStatus> capture(CommandContext& context, QStringList args) {
    const bool all = args.removeAll(QStringLiteral("--all-workspaces")) > 0;
    if (args.size() != 1)
        co_return CommandStatus::usageError;
    WindowPlacer* placer = context.viewModel.services().placer;
    if (!placer) {
        context.err << "vantorelle: this session does not show this program its windows "
                       "(capture needs an X11 session)\n";
        co_return CommandStatus::failed;
    }
    const QList<OpenWindow> windows = co_await placer->openWindows(all);
    const SetCapture captured = SetCapture::of(windows, AppsCommand::installedApps(context));
    for (const QString& title : captured.skippedTitles)
        context.err << "vantorelle: skipped a window no installed application claims: \""
                    << TerminalText::escaped(title) << "\"\n";
    if (captured.applications.isEmpty()) {
        context.err << "vantorelle: no window of an installed application is open\n";
        co_return CommandStatus::failed;
    }
    TrovendaleViewModel& viewModel = context.viewModel;
    viewModel.setSelectedApps(captured.applications);
    const std::optional<AppSet> created = viewModel.createAppSet(args.first(), nullptr);
    if (!created)
        co_return CommandStatus::done; // the view model said why
    if (!captured.arrangement.isEmpty())
        viewModel.saveArrangement(created->id, captured.arrangement);
    for (const QString& bundleId : captured.applications)
        context.out << TerminalText::escaped(bundleId) << '\n';
    co_return CommandStatus::done;
}

} // namespace CaptureCommand
