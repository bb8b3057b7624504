// The window against a bare Qt Widgets window, in one run: start-up to the
// first paint and peak memory of each (separate processes, several runs,
// medians), and the new-set sheet over 2,000 applications: opening to its
// first paint and re-filtering after one typed character.
#include "ChildRun.h"
#include "FirstPaint.h"
#include "GeneratedUser.h"
#include "Measures.h"
#include "shell/WindowEntry.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/controls/SearchField.h"
#include "ui/picker/AppGrid.h"
#include "ui/picker/AppGridView.h"
#include "ui/picker/NewSetDialog.h"
#include "ui/sets/SetSidebar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>

namespace {
using Measures::median;
using Measures::milliseconds;
using Measures::peakKilobytes;
using Measures::report;
// Used both for the generated catalogue and for the rows of the bare list, so the two windows are
// compared at the same size.
constexpr int appCount = 2000;
constexpr int setCount = 100;
constexpr int runs = 15;

// Waits (handling events) until `painted` turns true.
void waitFor(const bool& painted) {
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The anchor for the ratios: a stock list with one row per application, each with an icon and a
// text. It reports at its first paint and quits from there, so nothing after start-up enters its
// peak memory.
int childBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QListWidget list;
    list.setWindowTitle(QStringLiteral("Bare"));
    // Looked up once and shared by all rows, so the anchor does not pay for a theme lookup per
    // row.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    for (int i = 0; i < appCount; ++i)
        new QListWidgetItem(icon, QStringLiteral("Application %1").arg(i), &list);
    list.resize(1000, 680);
    FirstPaint first(list.viewport(), [] {
        report("painted", 0);
        report("peak-kb", double(peakKilobytes()));
        QCoreApplication::quit();
    });
    list.show();
    return QApplication::exec();
}

// The measured window in one process: start-up first, then the new-set sheet, then one typed
// character. Each step waits for its paint before the next begins, so the times do not overlap.
// With startUpOnly it ends after the first paint.
int childProgram(int argc, char** argv, bool startUpOnly) {
    // Runs from before the application object and is never restarted, so the two phase figures
    // accumulate: 40 ms for app-ms and 90 ms for compose-ms mean that composing took 50 ms.
    QElapsedTimer phase;
    phase.start();
    QApplication app(argc, argv);
    report("app-ms", milliseconds(phase));
    WindowEntry::WindowProgram program;
    report("compose-ms", milliseconds(phase));
    MainWindow& window = program.window();
    bool shown = false;
    // Peak memory is read here, before the sheet is opened, so that the comparison with the bare
    // window covers start-up alone.
    FirstPaint first(window.sidebar()->list()->viewport(), [&shown] {
        report("painted", 0);
        report("peak-kb", double(peakKilobytes()));
        shown = true;
    });
    window.show();
    waitFor(shown);
    if (startUpOnly)
        return 0;

    // The new-set sheet over the whole catalogue.
    QElapsedTimer timer;
    // Started before the sheet is requested, so building it counts as well as painting it.
    timer.start();
    window.openNewSetSheet();
    NewSetDialog* sheet = window.newSetSheet();
    bool sheetPainted = false;
    FirstPaint sheetFirst(sheet->grid()->availableView()->viewport(),
                          [&sheetPainted] { sheetPainted = true; });
    waitFor(sheetPainted);
    report("sheet-open-ms", milliseconds(timer));
    report("sheet-apps", sheet->grid()->availableCount());

    QLineEdit* search = sheet->searchField()->lineEdit();
    // Focus is set before the timer restarts, so its cost stays out of the re-filtering time.
    search->setFocus();
    bool refiltered = false;
    // A second watcher on the same viewport, since the first one has already seen its paint; it
    // reports the next paint, the one with the filtered rows.
    FirstPaint repaint(sheet->grid()->availableView()->viewport(),
                       [&refiltered] { refiltered = true; });
    timer.restart();
    // "7": of the generated applications, those whose number has the digit 7 (their
    // names and identifiers end in it, the words hold no digit): 542 of 2,000.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // sendEvent delivers the key at once to the field, without the window system, so the test
    // works offscreen too. The time then runs from the key press to the repaint of the grid.
    QCoreApplication::sendEvent(search, &press);
    QCoreApplication::sendEvent(search, &release);
    waitFor(refiltered);
    report("refilter-ms", milliseconds(timer));
    // Reported so that the parent can check that the filter had really been applied, not only that
    // something was painted.
    report("refilter-matches", sheet->grid()->matchCount());
    return 0;
}

// How many of the numbers below `count` have the digit 7.
int withDigitSeven(int count) {
    int found = 0;
    for (int n = 0; n < count; ++n)
        found += QString::number(n).contains(QLatin1Char('7')) ? 1 : 0;
    return found;
}

// 2,000 installed applications, their catalogue cached and fresh, and 100 sets.
void prepareUser(const QString& root, QProcessEnvironment& environment) {
    const GeneratedUser user = generateUser(
        root, appCount, setCount,
        [](int i, QRandomGenerator&) { return QStringLiteral("Set %1").arg(i); }, environment);
    QTextStream(stdout) << "catalogue: " << user.apps << " applications, " << user.sets << " sets"
                        << Qt::endl;
}

int parent(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Holds the generated user for all runs and is deleted when parent returns; every child starts
    // from this one folder.
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    prepareUser(root.path(), environment);

    QList<double> bareStart, bareMemory, programStart, programMemory, sheetOpen, refilter;
    int refilterMatches = 0;
    // Every figure a child reports is gathered under its name, so a new report() call in
    // childProgram appears in the last line of output without a change here.
    QMap<QString, QList<double>> phases;
    // Bare and full starts alternate, so a change in the machine's load during the benchmark
    // affects both medians alike.
    for (int i = 0; i < runs; ++i) {
        const ChildRun bare = ChildRun::of({QStringLiteral("--child-bare")}, environment);
        bareStart << bare.firstPaintMs;
        bareMemory << bare.values.value(QStringLiteral("peak-kb"));
        const ChildRun program = ChildRun::of({QStringLiteral("--child-program")}, environment);
        programStart << program.firstPaintMs;
        programMemory << program.values.value(QStringLiteral("peak-kb"));
        sheetOpen << program.values.value(QStringLiteral("sheet-open-ms"));
        refilter << program.values.value(QStringLiteral("refilter-ms"));
        // The last run's value stands for all of them, as the catalogue and the typed character
        // are the same each time.
        refilterMatches = int(program.values.value(QStringLiteral("refilter-matches")));
        for (auto it = program.values.cbegin(); it != program.values.cend(); ++it)
            phases[it.key()] << it.value();
    }
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "platform: " << environment.value(QStringLiteral("QT_QPA_PLATFORM")) << ", medians of "
        << runs << " runs\n";
    // The ratio is formed from the two medians, not from pairs of runs: 260 ms against 200 ms
    // prints 1.30, just at the goal.
    out << "start-up to first paint: window " << median(programStart) << " ms, bare window "
        << median(bareStart) << " ms, ratio "
        << QString::number(median(programStart) / median(bareStart), 'f', 2) << " (goal <= 1.3)\n";
    out << "peak memory: window " << median(programMemory) / 1024 << " MB, bare window "
        << median(bareMemory) / 1024 << " MB, ratio "
        << QString::number(median(programMemory) / median(bareMemory), 'f', 2)
        << " (goal <= 1.3)\n";
    // The match count is compared with the independent count, so a fast time from a filter that
    // kept the wrong applications is marked in the output.
    out << "new-set sheet over " << appCount << " applications: opening to first paint "
        << median(sheetOpen) << " ms (goal < 100), re-filtering after one character "
        << median(refilter) << " ms (goal < 16), leaving " << refilterMatches << " of " << appCount
        << " applications ("
        << (refilterMatches == withDigitSeven(appCount) ? "as expected" : "WRONG COUNT") << ")\n";
    out << "window's own figures (medians):";
    for (auto it = phases.cbegin(); it != phases.cend(); ++it)
        out << ' ' << it.key() << '=' << median(it.value());
    out << '\n';
    return 0;
}

// Prepares the user in FOLDER and prints its environment as shell assignments,
// so that one child can be run alone under a profiler (--child-bare, or
// --child-startup: the window up to its first paint).
int prepareOnly(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Starts out empty, so the output holds only the variables the preparation sets and not the
    // caller's whole environment.
    QProcessEnvironment environment;
    const QString root = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(root);
    prepareUser(root, environment);
    QTextStream out(stdout);
    for (const QString& key : environment.keys())
        out << "export " << key << "='" << environment.value(key) << "'\n";
    return 0;
}
} // namespace

// The same executable is the parent and each of its children, told apart by the first argument;
// anything unknown runs the whole benchmark.
int main(int argc, char** argv) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--prepare") && argc > 2)
        return prepareOnly(argc, argv);
    if (mode == QLatin1String("--child-bare"))
        return childBare(argc, argv);
    if (mode == QLatin1String("--child-program"))
        return childProgram(argc, argv, false);
    if (mode == QLatin1String("--child-startup"))
        return childProgram(argc, argv, true);
    return parent(argc, argv);
}
