/*
 * Stores the launch configuration of one application in one set, and tries out a stored one, for
 * the command line. Storing parses the arguments, cleans the items and drops repeats, finds the
 * set and asks the rules for their verdict; the save through the view model comes last, so a
 * refused command stores nothing. Trying out reads the items back from the set and hands them to
 * the same rules. Problems found here go to the context's error stream and return failed, whereas
 * a set that is not found returns done.
 */
#include "ConfigCommands.h"

#include "TerminalText.h"
#include "state/TrovendaleViewModel.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/WorkspaceHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ConfigCommands {

namespace {

// The catalogue's record for the identifier, or a bare one.
AppInfo applicationFor(const TrovendaleViewModel& viewModel, const QString& bundleId) {
    for (const auto& app : viewModel.installedApps()) {
        if (app.bundleIdentifier == bundleId)
            return app;
    }
    // An application outside the catalogue still gets a record, with a fresh id and the identifier
    // in both text fields, so that refusal() can ask the rules about it and name it in the
    // message.
    return {QUuid::createUuid(), bundleId, bundleId, {}, std::nullopt, std::nullopt};
}

// Why the configuration cannot be stored, or nothing when it can.
QString refusal(const LaunchConfigRules& rules, const AppInfo& app, LaunchType type,
                const QStringList& items) {
    const LaunchCapabilities capabilities = rules.launchCapabilities(app);
    // Tested before the single kinds, whose messages would blame only the kind asked for and not
    // say that the application may be missing.
    if (!capabilities.supportsFiles && !capabilities.supportsLinks)
        return QStringLiteral("%1 opens neither files nor links, or is not installed")
            .arg(app.bundleIdentifier);
    if (type == LaunchType::file && !capabilities.supportsFiles)
        return QStringLiteral("%1 cannot open files").arg(app.bundleIdentifier);
    if (type == LaunchType::url && !capabilities.supportsLinks)
        return QStringLiteral("%1 cannot open links").arg(app.bundleIdentifier);
    // The rules take files and links as two lists, so the kind not in use goes in as an empty one.
    // What comes back is the offending item itself, which the messages below quote.
    const QStringList none;
    const auto fault = type == LaunchType::file ? rules.firstInvalidItem(type, items, none, app)
                                                : rules.firstInvalidItem(type, none, items, app);
    if (!fault)
        return {};
    if (type == LaunchType::file)
        return QStringLiteral("%1 cannot open %2").arg(app.bundleIdentifier, *fault);
    return QStringLiteral("\"%1\" is not a usable link").arg(*fault);
}

// An entry that advertises a scheme but whose Exec takes only files, or
// nothing, is started without its links; they go to their default handlers.
bool takesLinksItself(const TrovendaleViewModel& viewModel, const QString& bundleId) {
    // Without a workspace helper, or without a location for the application, nothing can be
    // checked; the answer is then true, so that configure() warns only on a definite no.
    WorkspaceHelper* workspace = viewModel.services().workspace;
    if (!workspace)
        return true;
    const std::optional<QUrl> location = workspace->urlForApplication(bundleId);
    return !location || workspace->takesLinks(*location);
}

} // namespace

CommandStatus configure(CommandContext& context, const QStringList& args) {
    // The arguments are the set's name, the application's identifier, the kind and then the items.
    // Exactly three are accepted here: the item list is then empty and goes to the rules like
    // that.
    if (args.size() < 3)
        return CommandStatus::usageError;
    const QString& kind = args[2];
    // Any other word has to stop here, because the lines below take whatever is not --files to
    // mean links.
    if (kind != QLatin1String("--files") && kind != QLatin1String("--links"))
        return CommandStatus::usageError;
    const LaunchType type = kind == QLatin1String("--files") ? LaunchType::file : LaunchType::url;
    // Each file or link once, as the window's picker keeps them: a repeat
    // would be handed to the application twice.
    QStringList items;
    QSet<QString> seen;
    for (const auto& item : args.mid(3)) {
        // A relative path is resolved against the folder the command runs in, since a later launch
        // may start from another one. In /tmp, docs/../a.txt is stored as /tmp/a.txt.
        const QString stored = type == LaunchType::file
                                   ? QDir::cleanPath(QFileInfo(item).absoluteFilePath())
                                   : item.trimmed();
        // Links are compared in normalized form but stored as typed, apart from the spaces around
        // them, so the first spelling given is the one kept.
        const QString key =
            type == LaunchType::file ? stored : WorkspaceHelper::normalizedURLString(stored);
        // Order is that of first appearance: in /tmp, the files b.txt, a.txt and ./b.txt give
        // /tmp/b.txt and /tmp/a.txt.
        if (!seen.contains(key))
            items.append(stored);
        seen.insert(key);
    }
    const auto set = context.findSet(args[0]);
    if (!set)
        return CommandStatus::done;
    const QString problem =
        refusal(context.rules, applicationFor(context.viewModel, args[1]), type, items);
    if (!problem.isEmpty()) {
        context.err << "vantorelle: " << TerminalText::escaped(problem) << Qt::endl;
        return CommandStatus::failed;
    }
    // Only a warning: the configuration is still saved and the status stays done.
    if (type == LaunchType::url && !takesLinksItself(context.viewModel, args[1])) {
        context.err << "vantorelle: warning: " << args[1]
                    << " cannot take links itself; they will open with the default handler "
                       "for their scheme"
                    << Qt::endl;
    }
    const LaunchAction action =
        type == LaunchType::file ? LaunchAction::files(items) : LaunchAction::urls(items);
    context.viewModel.saveLaunchConfig({args[1], action}, set->id);
    return CommandStatus::done;
}

// The arguments come by value because the coroutine suspends while the rules try the items; its
// own copy outlasts the caller's list. The context is a reference and has to live until the task
// ends.
QCoro::Task<CommandStatus> test(CommandContext& context, QStringList args) {
    if (args.size() != 2)
        co_return CommandStatus::usageError;
    const auto set = context.findSet(args[0]);
    if (!set)
        co_return CommandStatus::done;
    const auto config =
        std::find_if(set->launchConfigs.begin(), set->launchConfigs.end(),
                     [&](const AppLaunchConfig& c) { return c.bundleId == args[1]; });
    if (config == set->launchConfigs.end()) {
        context.err << "vantorelle: " << TerminalText::escaped(args[1])
                    << " has no launch configuration in " << TerminalText::escaped(args[0])
                    << Qt::endl;
        co_return CommandStatus::failed;
    }
    const QString bundleId = config->bundleId;
    const QStringList items = config->action.items();
    const bool isLinks = config->action.kind() == LaunchAction::Kind::urls;
    // An empty text is the sign of success; any other text makes the command fail.
    const UserText errorText = co_await context.rules.testConfiguration(bundleId, items, isLinks);
    if (errorText.isEmpty())
        co_return CommandStatus::done;
    if (isLinks) {
        // A line for each link nothing opened, named as a launch names it.
        for (const QString& line : errorText.english().split(u'\n'))
            context.err << TerminalText::escaped(
                               TrovendaleError::linkFailed(set->name, line).errorDescription())
                        << Qt::endl;
    } else {
        // For files the text is already a whole message, so it is printed without being wrapped in
        // another error.
        context.err << TerminalText::escaped(errorText.english()) << Qt::endl;
    }
    co_return CommandStatus::failed;
}

} // namespace ConfigCommands
