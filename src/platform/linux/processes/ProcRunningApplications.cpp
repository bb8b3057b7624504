/*
 * Ties processes to desktop entries from three sources: the launches this program recorded, a
 * search of one process table on a worker thread, and the desktop's signals where there are any.
 * search() is the shared path: it awaits a table from m_scans, puts the recorded launches first,
 * adds what findOnWorker() returns and remembers the entry's facts in m_apps. Workers receive
 * copies and shared pointers, so they touch neither m_launched nor m_apps.
 */
#include "platform/linux/processes/ProcRunningApplications.h"

#include "catalog/EntryVerdict.h"
#include "platform/LogChannel.h"
#include "platform/linux/entries/DesktopEntries.h"
#include "platform/linux/processes/ApplicationProcesses.h"
#include "platform/linux/processes/EntryPrograms.h"
#include "platform/linux/processes/ExecProgram.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcessApplicationNames.h"
#include "platform/linux/processes/ProcessScans.h"

#include <QCoroFuture>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// What the search needs of the application's entry, read once per question.
struct EntryFacts {
    DesktopApp app;
    std::optional<ExecProgram> program;
};

// Read as the catalogue reads entries, not loaded with GIO: GIO's first load
// indexes every application folder, which a question about one entry need not wait for.
EntryFacts factsOf(const QString& desktopId) {
    // An entry that cannot be read still yields these defaults under its ID, so callers have no
    // error case to handle.
    EntryFacts facts{DesktopApp{desktopId, {}, false}, std::nullopt};
    const std::optional<DesktopEntryFile> entry =
        DesktopEntries::readApplication(DesktopEntries::winningPath(desktopId));
    if (!entry)
        return facts;
    const char* const group = EntryVerdict::desktopGroup;
    facts.app.startupWmClass = entry->string(group, "StartupWMClass").value_or(QString());
    facts.app.dbusActivatable = entry->boolean(group, "DBusActivatable").value_or(false);
    const std::optional<QByteArray> commandLine = entry->utf8String(group, "Exec");
    gchar** argv = nullptr;
    // A missing or badly quoted Exec leaves the program unset but keeps the facts read above. GLib
    // allocates the words only on success, so there is nothing to free on this return.
    if (!commandLine || !g_shell_parse_argv(commandLine->constData(), nullptr, &argv, nullptr))
        return facts;
    QStringList words;
    for (gchar** word = argv; *word; ++word)
        words.append(QString::fromUtf8(*word));
    g_strfreev(argv);
    facts.program = ExecProgram::of(words);
    return facts;
}

struct Found {
    DesktopApp app;
    QList<qint64> pids;
};

Found findOnWorker(std::shared_ptr<const ProcessTable> table, QString desktopId,
                   QHash<qint64, QString> launched, std::shared_ptr<EntryPrograms> programs,
                   bool byCommandLine) {
    EntryFacts facts = factsOf(desktopId);
    std::optional<ExecProgram> program;
    // tiedProcesses() and tiedProcessTree() pass false, so their query carries no program to match
    // command lines against.
    if (byCommandLine)
        program = std::move(facts.program);
    const ApplicationProcesses::Query query{desktopId, std::move(program), std::move(launched)};
    return Found{facts.app, ApplicationProcesses::find(*table, query, *programs)};
}

QHash<qint64, QStringList> namesOnWorker(std::shared_ptr<const ProcessTable> table,
                                         QHash<qint64, QString> launched) {
    QHash<qint64, QStringList> names;
    for (const ProcessRecord& process : table->processes()) {
        QStringList named = ProcessApplicationNames::of(process, launched);
        // Processes without a name are left out, so a missing key means unnamed, not gone.
        if (!named.isEmpty())
            names.insert(process.pid, std::move(named));
    }
    return names;
}

} // namespace

// Neither argument is owned: both must outlive this object, and the signals may be null, which
// each use checks for.
ProcRunningApplications::ProcRunningApplications(LaunchedProcesses& launched,
                                                 DesktopSignals* signals)
    : m_launched(launched), m_signals(signals), m_scans(std::make_unique<ProcessScans>(launched)),
      m_programs(std::make_shared<EntryPrograms>()) {}

// Defined here because the header only forward-declares ProcessScans, and the unique_ptr needs the
// complete type to delete it.
ProcRunningApplications::~ProcRunningApplications() = default;

// The ID is taken by value because the coroutine still uses it after its awaits, when a caller's
// string could be gone.
QCoro::Task<ProcRunningApplications::Search> ProcRunningApplications::search(QString bundleId,
                                                                             bool byCommandLine) {
    Search result;
    // Holding the table in the result keeps it alive across the next await and lets callers look
    // up the pids in the same reading they came from.
    result.table = co_await m_scans->current();
    result.pids = m_launched.liveIn(*result.table, bundleId);
    auto search = QtConcurrent::run(&findOnWorker, result.table, bundleId,
                                    m_launched.liveIn(*result.table), m_programs, byCommandLine);
    const Found found = co_await search;
    m_apps.insert(bundleId, found.app);
    result.app = found.app;
    result.pids += found.pids;
    co_return result;
}

QCoro::Task<QList<qint64>> ProcRunningApplications::tiedProcessTree(QString bundleId) {
    const Search found = co_await search(bundleId, false);
    QList<qint64> tree = found.pids;
    // The list grows while it is walked, so each child added is later searched for its own
    // children: starting from 10, with 20 a child of 10 and 30 a child of 20, it becomes 10, 20,
    // 30. An index is used because append() may move the elements, and contains() keeps a listed
    // process from being added again.
    for (qsizetype at = 0; at < tree.size(); ++at) {
        for (const ProcessRecord& process : found.table->processes()) {
            if (process.parent == tree[at] && !tree.contains(process.pid))
                tree.append(process.pid);
        }
    }
    co_return tree;
}

QCoro::Task<QList<RunningApplication>>
ProcRunningApplications::withBundleIdentifier(QString bundleId) {
    const Search found = co_await search(bundleId, true);
    QList<qint64> pids = found.pids;
    // Kept apart from the pids because the signals report presence separately; the application may
    // then be returned with an empty process list.
    bool present = !pids.isEmpty();
    if (m_signals) {
        const SignalledProcesses signalled = co_await m_signals->processesOf(found.app);
        for (const qint64 pid : signalled.pids) {
            if (!pids.contains(pid))
                pids.append(pid);
        }
        present = present || signalled.present;
    }
    if (!present)
        co_return QList<RunningApplication>{};
    co_return QList<RunningApplication>{RunningApplication{bundleId, pids}};
}

QCoro::Task<DesktopApp> ProcRunningApplications::desktopAppOf(QString bundleId) {
    // A remembered entry is used whatever its age; search() replaces it on each run, and
    // forgetReadings() leaves it in place.
    if (const auto known = m_apps.constFind(bundleId); known != m_apps.cend())
        co_return *known;
    auto reading = QtConcurrent::run(&factsOf, bundleId);
    const EntryFacts facts = co_await reading;
    m_apps.insert(bundleId, facts.app);
    co_return facts.app;
}

QCoro::Task<bool> ProcRunningApplications::isFinishedLaunching(RunningApplication application) {
    const std::shared_ptr<const ProcessTable> table = co_await m_scans->current();
    for (qint64 pid : application.processIds) {
        // A process missing from the table gives -1, which is below the limit. Ages of -1 and 0.4
        // therefore lead on to the signals, while 1.2 answers at once.
        if (table->secondsRunning(pid) >= finishedAfterSeconds)
            co_return true;
    }
    if (!m_signals)
        co_return false;
    const DesktopApp app = co_await desktopAppOf(application.bundleId);
    const bool finished = co_await m_signals->isFinishedLaunching(app, application.processIds);
    co_return finished;
}

QCoro::Task<> ProcRunningApplications::activate(RunningApplication application) {
    // Raising windows needs the desktop's own channels; without them the
    // application stays as it is, which is not an error.
    qCDebug(trovendaleLog) << "Already running:" << application.bundleId;
    if (!m_signals)
        co_return;
    const DesktopApp app = co_await desktopAppOf(application.bundleId);
    co_await m_signals->activate(app, application.processIds);
}

void ProcRunningApplications::forgetReadings() {
    m_scans->forget();
}

// Returns without waiting; a question that follows soon enough awaits this same reading instead of
// starting its own.
void ProcRunningApplications::expectQuestion() {
    m_scans->begin();
}

QCoro::Task<TiedProcesses> ProcRunningApplications::tiedProcesses(QString bundleId) {
    const Search found = co_await search(bundleId, false);
    TiedProcesses tied{found.app, {}};
    for (const qint64 pid : found.pids) {
        // A pid the table does not hold is dropped, because it has no start time to tell it from a
        // later process with the same ID.
        if (const ProcessRecord* record = found.table->find(pid))
            tied.processes.append(TiedProcess{pid, record->startTicks});
    }
    co_return tied;
}

QCoro::Task<QHash<qint64, QStringList>> ProcRunningApplications::applicationNames() {
    const std::shared_ptr<const ProcessTable> table = co_await m_scans->current();
    // The recorded launches are looked up before the worker starts, so a later add() cannot change
    // them under it.
    auto naming = QtConcurrent::run(&namesOnWorker, table, m_launched.liveIn(*table));
    const QHash<qint64, QStringList> names = co_await naming;
    co_return names;
}

QCoro::Task<QStringList> ProcRunningApplications::runningAmong(QStringList bundleIds) {
    const QHash<qint64, QStringList> names = co_await applicationNames();
    QSet<QString> named;
    for (const QStringList& processNames : names)
        named.unite(QSet<QString>(processNames.cbegin(), processNames.cend()));
    // Filters the coroutine's own copy in place, which keeps the order the caller gave.
    bundleIds.removeIf([&named](const QString& bundleId) { return !named.contains(bundleId); });
    co_return bundleIds;
}
