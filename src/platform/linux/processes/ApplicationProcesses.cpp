/*
 * Sorts the processes of one reading by the strongest sign that ties them to an application, and
 * returns their ids with the stronger signs first. A process that this program did not start is
 * judged by its systemd units, its launch record and its sandbox; only if all three are silent
 * does its command line count. Matches by command line are held back until the whole table has
 * been read, so the other entries' programs are looked up at most once, and only if there is such
 * a match.
 */
#include "platform/linux/processes/ApplicationProcesses.h"

#include "platform/linux/entries/DesktopEntries.h"
#include "platform/linux/processes/EntryPrograms.h"
#include "platform/linux/processes/ProcessTable.h"
#include "platform/linux/signals/SystemdUnitNames.h"

#include <algorithm>

namespace ApplicationProcesses {

namespace {

// Both ends must fit: app-viewer.scope counts as an application's unit, while session-2.scope does
// not and so says nothing about whose process it is.
bool isApplicationUnit(const QString& unit) {
    return unit.startsWith(QLatin1String("app-")) &&
           (unit.endsWith(QLatin1String(".scope")) || unit.endsWith(QLatin1String(".service")));
}

enum class Tie { none, thisApplication, another };

Tie unitTie(const ProcessRecord& process, const QString& desktopId) {
    // One unit of this application settles it, wherever it stands in the list. Another
    // application's unit is only remembered, since a later one may still match.
    Tie tie = Tie::none;
    for (const QString& unit : process.units) {
        if (SystemdUnitNames::isUnitOf(unit, desktopId))
            return Tie::thisApplication;
        if (isApplicationUnit(unit))
            tie = Tie::another;
    }
    return tie;
}

Tie nameTie(const QString& named, const QString& desktopId) {
    // An empty name is no evidence, which differs from another application's name: the latter bars
    // the process from being matched by its command line.
    if (named.isEmpty())
        return Tie::none;
    return named == desktopId ? Tie::thisApplication : Tie::another;
}

// Whether an entry other than the queried one leads the arguments further.
bool claimedFurther(const QList<EntryPrograms::Entry>& others, qsizetype ownLength,
                    const QStringList& arguments) {
    // Only a strictly longer match takes the process away. For `browser --app-id=mail`, the plain
    // entry has 0 arguments and loses to the mail entry with 1; asked for the mail entry, the
    // plain one's 0 is not more than 1, so mail keeps it. Entries of equal length do not displace
    // each other.
    return std::any_of(others.cbegin(), others.cend(), [&](const EntryPrograms::Entry& other) {
        return other.program.arguments.size() > ownLength && other.program.leads(arguments);
    });
}

} // namespace

QList<qint64> find(const ProcessTable& table, const Query& query, EntryPrograms& programs) {
    QList<qint64> inUnit;
    QList<qint64> named;
    QList<qint64> sandboxed;
    QList<std::pair<qint64, QStringList>> byProgram;
    QHash<QString, QString> idsOfEntries; // many processes name the same few entries
    for (const ProcessRecord& process : table.processes()) {
        if (query.launched.contains(process.pid)) {
            // Ours: those for this application come first, by the caller.
            continue;
        }
        QString launchedAs;
        if (!process.launchedEntry.isEmpty()) {
            auto known = idsOfEntries.find(process.launchedEntry);
            if (known == idsOfEntries.end())
                known = idsOfEntries.insert(process.launchedEntry,
                                            DesktopEntries::idOfPath(process.launchedEntry));
            launchedAs = *known;
        }
        const Tie unit = unitTie(process, query.desktopId);
        const Tie launched = nameTie(launchedAs, query.desktopId);
        const Tie sandbox = nameTie(process.flatpakId, query.desktopId);
        // The branches go by strength and put a process in one list at most, so no id is returned
        // twice. A unit of another application does not outweigh a launch record or sandbox that
        // names this one; it only rules out the command line.
        if (unit == Tie::thisApplication)
            inUnit.append(process.pid);
        else if (launched == Tie::thisApplication)
            named.append(process.pid);
        else if (sandbox == Tie::thisApplication)
            sandboxed.append(process.pid);
        else if (query.program && unit == Tie::none && launched == Tie::none &&
                 sandbox == Tie::none) {
            auto arguments =
                query.program->processArguments(process.executable, process.commandLine);
            if (arguments && query.program->leads(*arguments))
                byProgram.append({process.pid, std::move(*arguments)});
        }
    }
    QList<qint64> pids = inUnit + named + sandboxed;
    if (!byProgram.isEmpty()) {
        const QList<EntryPrograms::Entry> others =
            programs.running(*query.program, query.desktopId);
        // The program is set here, because byProgram is filled only when it is.
        const qsizetype ownLength = query.program->arguments.size();
        for (const auto& [pid, arguments] : std::as_const(byProgram)) {
            if (!claimedFurther(others, ownLength, arguments))
                pids.append(pid);
        }
    }
    return pids;
}

} // namespace ApplicationProcesses
