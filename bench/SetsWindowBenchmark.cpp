// The window with many sets against a bare Qt Widgets window listing as many
// rows, in one run: start-up to the first paint and peak memory of each
// (separate processes, medians), a rename's time on the main thread, and the
// idle window's CPU time after it followed a save made elsewhere. Then, from
// 1,000 sets on, the same start where the desktop has a tray: the first
// paint beside the bare window on that display, and the filling of the tray
// menu after it (how long, the longest main-thread stall, the CPU time).
#include "ChildRun.h"
#include "FirstPaint.h"
#include "GeneratedUser.h"
#include "Measures.h"
#include "TrayStartup.h"
#include "model/AppStorage.h"
#include "platform/files/DurableFile.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "shell/WindowEntry.h"
#include "state/AppSetListModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/sets/SetSidebar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

namespace {
using Measures::median;
using Measures::milliseconds;
using Measures::peakKilobytes;
using Measures::processCpuMilliseconds;
using Measures::report;
using Measures::runQueueMilliseconds;
using Measures::threadCpuMilliseconds;
// Handed to generateUser for every size, so the catalogue stays the same and only the number of
// sets grows between measurements.
constexpr int appCount = 2000;
constexpr int appsPerSet = 5;
constexpr int runs = 7;
// The first rename is reported apart, which leaves eight for the medians.
constexpr int renames = 9;
constexpr int idleSeconds = 10;
// parent's closing comparison looks up 1,000 and 20,000 by value, so both must stay in this list;
// without 1,000 the comparison is not printed.
const QList<int> setCounts{100, 1000, 10000, 20000};
constexpr int trayRuns = 5;
constexpr int traySetsFrom = 1000;

// Tests `done` before the first wait, so a condition that already holds returns at once. After
// that it sleeps until events arrive and tests again after handling them; a time limit inside
// `done` is therefore noticed only when some event wakes the loop.
void waitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The anchor for the ratios: as many plain text rows as the program has sets, in a stock list
// widget. Each item is handed to the list as its parent, which deletes it. The process ends itself
// from the paint callback, so its peak memory is that of start-up alone.
int childBare(int argc, char** argv, int rows) {
    QApplication app(argc, argv);
    QListWidget list;
    list.setWindowTitle(QStringLiteral("Bare"));
    for (int i = 0; i < rows; ++i)
        new QListWidgetItem(QStringLiteral("Set %1").arg(i), &list);
    list.resize(1000, 680);
    // A scroll area's rows are drawn on its viewport, so that is the widget to watch; the watcher
    // has to exist before show() or the first paint could pass unseen.
    FirstPaint first(list.viewport(), [] {
        report("painted", 0);
        report("peak-kb", double(peakKilobytes()));
        QCoreApplication::quit();
    });
    list.show();
    return QApplication::exec();
}

// Renames the middle set in the sidebar as the user does, the first time and
// the median of the later ones; the main thread's
// time until the window is idle again, less the file's write and sync, which
// are timed alongside by writing as many bytes beside it. Of the time off the
// processor, what it spent waiting for one is told apart from what it waited
// for (the disk, a lock).
void measureRenames(MainWindow& window) {
    // Works on the model the sidebar shows, so a rename passes through the same setData as an edit
    // in the view and takes its storing and repainting with it.
    AppSetListModel& sets = window.setModel();
    const QModelIndex row = sets.index(sets.rowCount() / 2);
    const QString file = IniSettingsStore::defaultSettingsFile();
    // One entry per round in each list, a `writing` list matching its plain counterpart, so
    // whatever is dropped from one must be dropped from the other.
    QList<double> whole, writing, cpu, writingCpu, queued, writingQueued;
    for (int i = 0; i < renames; ++i) {
        QElapsedTimer timer;
        timer.start();
        double cpuBefore = threadCpuMilliseconds();
        double queuedBefore = runQueueMilliseconds();
        sets.setData(row, QStringLiteral("Renamed %1").arg(i));
        // Runs what setData left queued before the clocks are read, so work posted to the event
        // loop counts as part of the rename.
        QCoreApplication::processEvents();
        whole << milliseconds(timer);
        cpu << threadCpuMilliseconds() - cpuBefore;
        queued << runQueueMilliseconds() - queuedBefore;

        // The stored file is read back only to get a payload of the same size; this happens after
        // the rename's figures are taken and before the clocks restart, so it counts in neither.
        QFile stored(file);
        stored.open(QIODevice::ReadOnly);
        const QByteArray bytes = stored.readAll();
        QString error;
        timer.restart();
        cpuBefore = threadCpuMilliseconds();
        queuedBefore = runQueueMilliseconds();
        // A sibling file lies in the same directory, so the write meets the same disk while the
        // settings file itself stays untouched and no change of it is signalled by this step.
        DurableFile::replace(file + QStringLiteral(".bench"), bytes, error);
        writing << milliseconds(timer);
        writingCpu << threadCpuMilliseconds() - cpuBefore;
        writingQueued << runQueueMilliseconds() - queuedBefore;
    }
    QFile::remove(file + QStringLiteral(".bench"));
    // The first after the start apart: it may pay for what the load left undone.
    report("first-rename-ms", whole.takeFirst() - writing.takeFirst());
    // takeFirst also shortens the lists, so the medians below cover the later renames only.
    report("first-rename-cpu-ms", cpu.takeFirst() - writingCpu.takeFirst());
    // The first round's queueing is not reported, but it has to leave these two lists as well to
    // keep them in step with the others.
    queued.removeFirst();
    writingQueued.removeFirst();
    // A difference of two medians, not the median of the differences: with a median of 14 ms for
    // the whole and 9 ms for the write beside it, 5 ms is reported.
    report("rename-ms", median(whole) - median(writing));
    report("rename-cpu-ms", median(cpu) - median(writingCpu));
    // The write beside it may have queued longer than the rename did; the result is then held at 0
    // rather than going negative.
    report("rename-queued-ms", std::max(0.0, median(queued) - median(writingQueued)));
    report("rename-write-ms", median(writing));
}

// Another writer renames the first set; once the window shows it, the CPU
// time of the next seconds of event loop.
void measureIdle(WindowEntry::WindowProgram& program) {
    {
        // The inner block destroys this second store and its storage before the wait starts, so
        // nothing of the writer is left in the measured idle time.
        auto settings = IniSettingsStore::forCurrentUser();
        AppStorage storage(*settings);
        // Saves the whole list back with one name changed. There must be at least one set, which
        // the smallest of setCounts guarantees.
        QList<AppSet> sets = storage.load();
        sets.first().name = QStringLiteral("Renamed Elsewhere");
        storage.save(sets);
    }
    QElapsedTimer timer;
    timer.start();
    // Events must keep running here, since the window learns of the save through them. After 30 s
    // the wait gives up, and follow-ms then shows a value above 30,000 instead of the run hanging.
    waitFor([&] {
        return program.viewModel().appSets().first().name == QLatin1String("Renamed Elsewhere") ||
               timer.elapsed() > 30'000;
    });
    report("follow-ms", milliseconds(timer));
    // Read only after the change has arrived, so the cost of following the save is left out of the
    // idle figure.
    const double before = processCpuMilliseconds();
    // A nested loop lets the window's own timers and notifications run as usual; it sleeps between
    // them, so only work the program does itself adds CPU time.
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    report("idle-cpu-ms", processCpuMilliseconds() - before);
}

// One measured start of the real window. The order matters: first paint, then the renames, then
// the optional idle phase, so that the start-up figures are reported before any later work can
// raise the peak. There is no exec(); the waits handle the events.
int childProgram(int argc, char** argv, bool idle) {
    QApplication app(argc, argv);
    // Declared after the application object and so destroyed before it, as widgets require.
    WindowEntry::WindowProgram program;
    MainWindow& window = program.window();
    bool shown = false;
    FirstPaint first(window.sidebar()->list()->viewport(), [&shown] {
        report("painted", 0);
        report("peak-kb", double(peakKilobytes()));
        shown = true;
    });
    window.show();
    waitFor([&] { return shown; });
    measureRenames(window);
    if (idle)
        measureIdle(program);
    return 0;
}

// The generated user's applications, and `count` sets of five of them, the
// first of which opens a file.
void prepareUser(const QString& root, int count, QProcessEnvironment& environment) {
    // Asks for no sets, so the naming callback has nothing to name; the sets are built below
    // because they need launch configurations. This call must come first: it fills in the XDG
    // folders that are read from `environment` next.
    const GeneratedUser user = generateUser(
        root, appCount, 0, [](int, QRandomGenerator&) { return QString(); }, environment);
    // The paths are taken from the prepared environment, not from this process's own, so the sets
    // land in the generated user's files and not in those of whoever runs the benchmark.
    IniSettingsStore settings(environment.value(QStringLiteral("XDG_CONFIG_HOME")) +
                                  QStringLiteral("/vantorelle/vantorelle.conf"),
                              environment.value(QStringLiteral("XDG_CACHE_HOME")) +
                                  QStringLiteral("/vantorelle/catalog.conf"));
    const QStringList& ids = user.appIds;
    // A fixed seed makes the draws repeatable: given the same application list, set number i has
    // the same members at every size.
    QRandomGenerator random(7);
    QList<AppSet> sets;
    for (int i = 0; i < count; ++i) {
        QStringList members;
        // A repeated draw is discarded and drawn again until five different members are found,
        // which needs at least five applications to choose from.
        while (members.size() < appsPerSet && !ids.isEmpty()) {
            const QString id = ids.at(int(random.bounded(qsizetype(ids.size()))));
            if (!members.contains(id))
                members << id;
        }
        sets << AppSet::create(QStringLiteral("Set %1").arg(i), members,
                               QDateTime::currentDateTimeUtc(),
                               {{members.first(), LaunchAction::files({root + "/notes.txt"})}});
    }
    AppStorage(settings).save(sets);
    QTextStream(stdout) << "user: " << user.apps << " applications, " << sets.size() << " sets of "
                        << appsPerSet << " with a launch configuration" << Qt::endl;
}

// An anchor of zero or below gives "0.00" instead of a division by zero; 300 against 200 gives
// "1.50".
QString ratio(double value, double anchor) {
    return QString::number(anchor > 0 ? value / anchor : 0, 'f', 2);
}

// The start with a tray, beside the bare window on the same display.
void compareWithTray(TrayStartup& tray, int count, const QProcessEnvironment& user,
                     QTextStream& out) {
    // Both programs below run in this environment, so the ratio compares two windows on one X
    // server rather than one there and one offscreen.
    const QProcessEnvironment environment = tray.environmentFor(user);
    QList<double> bareStart, start, fill, stall, stallCpu, paintCpu, cpu, memory, rename, renameCpu;
    for (int i = 0; i < trayRuns; ++i) {
        // Bare and full starts alternate, so a slow spell of the machine touches both sides of the
        // ratio.
        bareStart << ChildRun::of({QStringLiteral("--child-bare"), QString::number(count)},
                                  environment)
                         .firstPaintMs;
        const ChildRun program =
            ChildRun::of({QStringLiteral("--child-tray"), QString::number(count)}, environment);
        start << program.firstPaintMs;
        // -1 stands for a figure the child did not report. A child whose menu never filled reports
        // only -1 for this one and ends early, which leaves the stall and the total CPU time at -1
        // too.
        fill << program.values.value(QStringLiteral("fill-ms"), -1);
        stall << program.values.value(QStringLiteral("stall-ms"), -1);
        stallCpu << program.values.value(QStringLiteral("stall-cpu-ms"), -1);
        paintCpu << program.values.value(QStringLiteral("paint-cpu-ms"), -1);
        cpu << program.values.value(QStringLiteral("cpu-ms"), -1);
        memory << program.values.value(QStringLiteral("peak-kb"));
        rename << program.values.value(QStringLiteral("rename-ms"));
        renameCpu << program.values.value(QStringLiteral("rename-cpu-ms"));
    }
    out << "  with a tray (X11, StatusNotifierItem; medians of " << trayRuns
        << " runs): first paint " << median(start) << " ms, bare window " << median(bareStart)
        << " ms, ratio " << ratio(median(start), median(bareStart)) << "; the tray menu filled "
        << median(fill) << " ms after it, longest main-thread stall meanwhile " << median(stall)
        << " ms (" << median(stallCpu) << " ms CPU; goal <= 16); CPU time " << median(paintCpu)
        << " ms to the first paint, " << median(cpu) << " ms to the filled menu; peak memory "
        << median(memory) / 1024 << " MB; then a rename " << median(rename)
        << " ms on the main thread (" << median(renameCpu) << " ms of its CPU time)\n";
    out.flush();
}

// Runs when no mode is given: for each size it prepares a user, starts the children one after
// another, collects what they report and prints medians. No window is created in this process, so
// a QCoreApplication is enough.
int parent(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    QMap<int, double> renameBySize, renameCpuBySize;
    // One X server, bus and watcher serve every size; they live until parent returns.
    TrayStartup tray;
    const QString trayProblem = tray.start();
    // A machine that cannot provide the tray still gets all the other figures; only the tray runs
    // are skipped.
    if (!trayProblem.isEmpty())
        out << "no start with a tray: " << trayProblem << '\n';
    for (const int count : setCounts) {
        // A fresh folder for each size, deleted with everything in it at the end of the pass, so
        // no renames or caches carry over to the next size.
        QTemporaryDir root;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform chosen by the caller is kept; without one the windows are drawn offscreen and
        // need no display.
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        prepareUser(root.path(), count, environment);
        QList<double> bareStart, bareMemory, start, memory, rename, renameCpu, renameQueued,
            writing, firstRename, firstRenameCpu;
        double idle = -1, follow = -1;
        for (int i = 0; i < runs; ++i) {
            const ChildRun bare =
                ChildRun::of({QStringLiteral("--child-bare"), QString::number(count)}, environment);
            bareStart << bare.firstPaintMs;
            bareMemory << bare.values.value(QStringLiteral("peak-kb"));
            QStringList arguments{QStringLiteral("--child-program")};
            // Only the first run measures the idle window, since that adds at least ten seconds;
            // its figures are thus single values, not medians.
            if (i == 0)
                arguments << QStringLiteral("--idle");
            const ChildRun program = ChildRun::of(arguments, environment);
            start << program.firstPaintMs;
            memory << program.values.value(QStringLiteral("peak-kb"));
            rename << program.values.value(QStringLiteral("rename-ms"));
            renameCpu << program.values.value(QStringLiteral("rename-cpu-ms"));
            renameQueued << program.values.value(QStringLiteral("rename-queued-ms"));
            writing << program.values.value(QStringLiteral("rename-write-ms"));
            firstRename << program.values.value(QStringLiteral("first-rename-ms"));
            firstRenameCpu << program.values.value(QStringLiteral("first-rename-cpu-ms"));
            if (i == 0) {
                idle = program.values.value(QStringLiteral("idle-cpu-ms"), -1);
                follow = program.values.value(QStringLiteral("follow-ms"), -1);
            }
        }
        // Kept by size for the comparison printed after the last size.
        renameBySize.insert(count, median(rename));
        renameCpuBySize.insert(count, median(renameCpu));
        out << count << " sets (medians of " << runs << " runs): first paint " << median(start)
            << " ms, bare window " << median(bareStart) << " ms, ratio "
            << ratio(median(start), median(bareStart)) << " (goal <= 1.5); peak memory "
            << median(memory) / 1024 << " MB, bare " << median(bareMemory) / 1024 << " MB, ratio "
            << ratio(median(memory), median(bareMemory)) << " (goal <= 1.5); a rename "
            << median(rename) << " ms on the main thread (" << median(renameCpu)
            << " ms of its CPU time, " << median(renameQueued) << " ms waiting for a processor), "
            << ratio(median(rename), 16)
            << " of a 16 ms frame (goal <= 1; the file's write and sync, " << median(writing)
            << " ms, excluded); the first rename after the start " << median(firstRename) << " ms ("
            << median(firstRenameCpu) << " ms of CPU time)\n";
        out << "  idle window after a save made elsewhere (read in " << follow
            << " ms): CPU time in the next " << idleSeconds << " s " << idle
            << " ms (goal <= 20)\n";
        // prepareUser writes to stdout through a stream of its own, so this one is emptied before
        // the next size to keep the lines in order.
        out.flush();
        // Small sizes skip the tray runs: 100 is below the threshold, while 1,000 and above are
        // measured.
        if (count >= traySetsFrom && trayProblem.isEmpty())
            compareWithTray(tray, count, environment, out);
    }
    // Shows how a rename grows with the number of sets: 2 ms at 1,000 and 10 ms at 20,000 print as
    // 5.00x, well under the 20x of linear growth. The check drops the lines when there is no
    // positive time to divide by.
    if (renameBySize.value(1000) > 0)
        out << "a rename from 1,000 to 20,000 sets: " << renameBySize.value(1000) << " -> "
            << renameBySize.value(20000) << " ms, "
            << ratio(renameBySize.value(20000), renameBySize.value(1000))
            << "x for 20x the sets (linear: <= 20); its CPU time " << renameCpuBySize.value(1000)
            << " -> " << renameCpuBySize.value(20000) << " ms, "
            << ratio(renameCpuBySize.value(20000), renameCpuBySize.value(1000)) << "x\n";
    return 0;
}

// Prepares a user with COUNT sets in FOLDER and prints its environment as
// shell assignments, so that one child can be run alone under a profiler.
int prepareOnly(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Starts out empty rather than as a copy of the system's, so only the variables that the
    // preparation sets are printed.
    QProcessEnvironment environment;
    // Made absolute so that the printed folders stay valid when the child is started from another
    // directory.
    const QString root = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(root);
    prepareUser(root, QString::fromLocal8Bit(argv[3]).toInt(), environment);
    QTextStream out(stdout);
    for (const QString& key : environment.keys())
        out << "export " << key << "='" << environment.value(key) << "'\n";
    return 0;
}
} // namespace

// One executable plays every role, chosen by its first argument, so each window is measured in a
// process of its own. A mode that lacks its required arguments falls through to the full
// benchmark.
int main(int argc, char** argv) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--prepare") && argc > 3)
        return prepareOnly(argc, argv);
    if (mode == QLatin1String("--child-bare") && argc > 2)
        return childBare(argc, argv, QString::fromLocal8Bit(argv[2]).toInt());
    if (mode == QLatin1String("--tray-watcher"))
        return TrayStartup::serveWatcher(argc, argv);
    // Passes measureRenames along, so renames with a tray are timed by the same code as those
    // without.
    if (mode == QLatin1String("--child-tray") && argc > 2)
        return TrayStartup::childProgram(argc, argv, QString::fromLocal8Bit(argv[2]).toInt(),
                                         measureRenames);
    if (mode == QLatin1String("--child-program"))
        return childProgram(argc, argv, argc > 2 && QLatin1String(argv[2]) == "--idle");
    return parent(argc, argv);
}
