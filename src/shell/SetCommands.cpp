/*
 * Carries out the commands that list, edit, export and import sets. Each turns down wrong
 * arguments before it changes anything, finds its set by name through the context where it needs
 * one, and leaves the edit itself to the view model. A set that is not found ends the command with
 * done and nothing changed; failed is for the problems that a command here writes to the error
 * stream itself. The commands that bring in applications finish with one shared warning about
 * identifiers that are not installed.
 */
#include "SetCommands.h"

#include "TerminalText.h"
#include "model/AppSetTransfer.h"
#include "model/AppStorage.h"
#include "model/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "state/NameRules.h"
#include "state/SetFiles.h"
#include "state/TrovendaleViewModel.h"
#include "workspace/WorkspaceHelper.h"

namespace SetCommands {

CommandStatus list(CommandContext& context, const QStringList& args) {
    if (args == QStringList{QStringLiteral("--json")}) {
        const auto& services = context.viewModel.services();
        // The JSON form prints the stored value itself, not one encoded anew from the view model's
        // sets.
        const auto stored = services.settings.data(services.storage.appSetsKey);
        if (stored)
            context.out << TerminalText::escapedJson(QString::fromUtf8(*stored)) << '\n';
        else if (!services.settings.storedText(services.storage.appSetsKey))
            context.out << "[]\n"; // nothing stored; an unreadable value was reported instead
        return CommandStatus::done;
    }
    if (!args.isEmpty())
        return CommandStatus::usageError;
    for (const auto& set : context.viewModel.appSets()) {
        const QString last = set.lastLaunchDate ? set.lastLaunchDate->toUTC().toString(Qt::ISODate)
                                                : QStringLiteral("never");
        // Three columns parted by tabs. A tab inside a name is escaped to \t, so it cannot add a
        // fourth.
        context.out << TerminalText::escaped(set.name) << '\t' << set.applications.size() << '\t'
                    << last << '\n';
    }
    return CommandStatus::done;
}

namespace {

// After a set was made or extended: names the identifiers that no installed
// application has (a typo, or an application not installed here), on one
// line however many there are: the first few and the count. Asked as launch
// asks, of the application folders now: the catalogue may be older than an
// entry installed a moment ago.
void warnAboutUnknownApps(CommandContext& context, const QStringList& bundleIds) {
    constexpr qsizetype namedAtMost = 5;
    const WorkspaceHelper* workspace = context.viewModel.services().workspace;
    QStringList unknown;
    QSet<QString> seen;
    for (const QString& bundleId : bundleIds) {
        if (seen.contains(bundleId))
            continue;
        // An identifier given twice is looked up and counted once.
        seen.insert(bundleId);
        // Without a workspace nothing can be looked up, and all the identifiers count as unknown.
        if (!workspace || !workspace->urlForApplication(bundleId))
            unknown.append(bundleId);
    }
    if (unknown.isEmpty())
        return;
    QStringList named;
    // The smaller of the two sizes, because first() must not be asked for more than the list
    // holds.
    for (const QString& bundleId : unknown.first(std::min(unknown.size(), namedAtMost)))
        named.append(u'"' + TerminalText::escaped(bundleId) + u'"');
    context.err << "vantorelle: warning: ";
    if (unknown.size() == 1)
        context.err << "no installed application has the identifier " << named.first();
    else
        context.err << "no installed application has " << unknown.size()
                    << " of the identifiers: " << named.join(QStringLiteral(", "));
    // With 7 unknown identifiers, 5 are named and the line ends in " and 2 more".
    if (unknown.size() > named.size())
        context.err << " and " << unknown.size() - named.size() << " more";
    context.err << '\n';
}

} // namespace

CommandStatus create(CommandContext& context, const QStringList& args) {
    if (args.isEmpty())
        return CommandStatus::usageError;
    TrovendaleViewModel& viewModel = context.viewModel;
    // createAppSet is given only the name: the applications reach it through the view model's
    // selection, which therefore has to be set first. With no identifiers after the name, this
    // empties the selection.
    viewModel.setSelectedApps(args.mid(1));
    if (viewModel.createAppSet(args.first(), nullptr)) {
        viewModel.setIsFirstLaunch(false);
        warnAboutUnknownApps(context, args.mid(1));
    }
    return CommandStatus::done;
}

CommandStatus rename(CommandContext& context, const QStringList& args) {
    if (args.size() != 2)
        return CommandStatus::usageError;
    if (const auto set = context.findSet(args[0]))
        context.viewModel.renameAppSet(set->id, args[1]);
    return CommandStatus::done;
}

CommandStatus duplicate(CommandContext& context, const QStringList& args) {
    if (args.size() != 1)
        return CommandStatus::usageError;
    if (const auto set = context.findSet(args[0]))
        context.viewModel.duplicateAppSet(*set, nullptr);
    return CommandStatus::done;
}

CommandStatus remove(CommandContext& context, const QStringList& args) {
    if (args.size() != 1)
        return CommandStatus::usageError;
    if (const auto set = context.findSet(args[0])) {
        // Deleting goes by position, not by id, so the position is asked for right here, with no
        // edit in between that could move the set.
        context.viewModel.deleteAppSets({context.viewModel.positionOf(set->id)});
    }
    return CommandStatus::done;
}

CommandStatus addApps(CommandContext& context, const QStringList& args) {
    if (args.size() < 2)
        return CommandStatus::usageError;
    const auto set = context.findSet(args[0]);
    // The warning is reached only when the set was found and addApplications reported success.
    if (set && context.viewModel.addApplications(set->id, args.mid(1)))
        warnAboutUnknownApps(context, args.mid(1));
    return CommandStatus::done;
}

CommandStatus removeApp(CommandContext& context, const QStringList& args) {
    if (args.size() != 2)
        return CommandStatus::usageError;
    // removeApplication takes the application first and the set second, the reverse of the command
    // line.
    if (const auto set = context.findSet(args[0]))
        context.viewModel.removeApplication(args[1], set->id);
    return CommandStatus::done;
}

CommandStatus order(CommandContext& context, const QStringList& args) {
    if (args.size() < 2)
        return CommandStatus::usageError;
    // None for a word that names no launch order, which the next check turns into a usage error.
    const auto launchOrder = launchOrderFromText(args[1]);
    // Only a manual order takes the applications in the order to launch them.
    if (!launchOrder || (args.size() > 2 && *launchOrder != AppSet::LaunchOrder::manual))
        return CommandStatus::usageError;
    const auto set = context.findSet(args[0]);
    if (!set)
        return CommandStatus::done;
    // Comes before the launch order is set: a list that does not fit the set ends the command with
    // the old launch order still in place.
    if (args.size() > 2 && !context.viewModel.reorderApplications(set->id, args.mid(2))) {
        context.err
            << "vantorelle: the applications to order must be those of the set, each once\n";
        return CommandStatus::failed;
    }
    // Also reached without a list: a manual order given alone sets the kind of order and does not
    // call reorderApplications.
    context.viewModel.setLaunchOrder(set->id, *launchOrder);
    return CommandStatus::done;
}

CommandStatus exportSets(CommandContext& context, const QStringList& args) {
    if (args.isEmpty() || args.size() > 2)
        return CommandStatus::usageError;
    if (context.viewModel.error())
        return CommandStatus::done; // the sets could not be read: no backup of nothing
    QByteArray bytes;
    // Tested before any name, so a set called "--all" cannot be exported by itself.
    if (args[0] == QLatin1String("--all")) {
        bytes = AppSetTransfer::encode(context.viewModel.appSets());
    } else if (const auto set = context.findSet(args[0])) {
        bytes = AppSetTransfer::encode(*set);
    } else {
        return CommandStatus::done;
    }
    // Only what goes to the output stream is escaped; a file gets the encoded bytes unchanged.
    if (args.size() == 1) {
        context.out << TerminalText::escapedJson(QString::fromUtf8(bytes)) << '\n';
        return CommandStatus::done;
    }
    // An empty text from write means success.
    if (const QString problem = SetFiles::write(args[1], bytes); !problem.isEmpty()) {
        context.err << "vantorelle: " << TerminalText::escaped(problem) << '\n';
        return CommandStatus::failed;
    }
    return CommandStatus::done;
}

CommandStatus importSets(CommandContext& context, const QStringList& args) {
    if (args.isEmpty())
        return CommandStatus::usageError;
    // All files are read before the view model is touched, so a problem in the last one still
    // leaves the sets as they were.
    const SetFiles::Read read = SetFiles::readAll(args);
    if (!read.problem.isEmpty()) {
        context.err << "vantorelle: nothing imported: " << TerminalText::escaped(read.problem)
                    << '\n';
        return CommandStatus::failed;
    }
    TrovendaleViewModel& viewModel = context.viewModel;
    const QList<AppSet> imported = viewModel.importAppSets(read.sets, nullptr);
    if (imported.isEmpty())
        return CommandStatus::done; // nothing in the files, or the error is published
    viewModel.setIsFirstLaunch(false);
    QStringList applications;
    // Pairs the sets by index: this relies on importAppSets returning them in the order of
    // read.sets, one for one.
    for (qsizetype i = 0; i < imported.size(); ++i) {
        const QString& given = read.sets[i].name;
        // Losing the spaces around a name is not a renaming, so the given name is trimmed before
        // the two are compared.
        if (imported[i].name != NameRules::trimmed(given))
            context.err << "vantorelle: a set named \"" << TerminalText::escaped(given)
                        << "\" exists already; imported as \""
                        << TerminalText::escaped(imported[i].name) << "\"\n";
        applications.append(imported[i].applications);
    }
    // Gathered over all the imported sets, so that one warning line covers the whole import.
    applications.removeDuplicates();
    warnAboutUnknownApps(context, applications);
    return CommandStatus::done;
}

} // namespace SetCommands
