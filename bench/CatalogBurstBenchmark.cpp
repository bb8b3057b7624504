// The window while a package install adds 1,000 desktop entries at once,
// with 2,000 and with 20,000 installed: the longest stall of the main thread
// from the first entry written until the new catalogue is shown and its cache
// written. The window runs as the program does (its folder watcher, the
// rescan a second after the changes, the new-set sheet open over the
// catalogue), in a user of its own, one fresh process per size and run.
//
//   bench_catalog_burst [RUNS]     (default 5)
//   bench_catalog_burst --prepare FOLDER SIZE   (one user, to profile a child alone)
//
// A 1 ms timer on the main thread records the largest gap between two of its
// ticks, and how much of that gap the main thread spent on the processor.

#include "EntryTreeGenerator.h"
#include "GeneratedUser.h"
#include "Measures.h"
#include "StallWatch.h"
#include "shell/WindowEntry.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <thread>

namespace {
using Measures::median;

constexpr int added = 1000;
constexpr int setCount = 100;

QCoro::Task<> cacheWritten(TrovendaleViewModel* viewModel, bool* done) {
    co_await viewModel->catalogueCacheWritten();
    *done = true;
}

int child(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[2]);
    const int installed = std::atoi(argv[3]);
    WindowEntry::WindowProgram program;
    MainWindow& window = program.window();
    TrovendaleViewModel& viewModel = program.viewModel();
    window.show();
    window.openNewSetSheet();
    // Settles: the first paints, and nothing left of the start-up.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (viewModel.installedApps().size() != installed)
        qFatal("the window shows %d applications, not %d", int(viewModel.installedApps().size()),
               installed);

    StallWatch stalls;
    stalls.start();

    QElapsedTimer elapsed;
    elapsed.start();
    // The package manager is another process: here a thread that is not the window's.
    std::thread install([&root, installed] { EntryTreeGenerator(root).add(installed, added); });
    while (viewModel.installedApps().size() < installed + added)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double shownMs = double(elapsed.nsecsElapsed()) / 1e6;
    bool written = false;
    auto waiting = cacheWritten(&viewModel, &written);
    while (!written)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double writtenMs = double(elapsed.nsecsElapsed()) / 1e6;
    install.join();
    QTextStream(stdout) << "longest " << stalls.longestMs() << "\ncpu " << stalls.longestCpuMs()
                        << "\nshown " << shownMs << "\nwritten " << writtenMs << Qt::endl;
    return 0;
}

struct Run {
    double longest = 0, cpu = 0, shown = 0, written = 0;
};

Run runChild(const QString& root, int installed, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), root, QString::number(installed)});
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        qFatal("the window's run failed");
    QMap<QString, double> values;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            values.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return {values.value(QStringLiteral("longest")), values.value(QStringLiteral("cpu")),
            values.value(QStringLiteral("shown")), values.value(QStringLiteral("written"))};
}

int parent(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    for (const int installed : {2000, 20000}) {
        QList<double> longest, cpu, shown, written;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir root;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            generateUser(
                root.path(), installed, setCount,
                [](int i, QRandomGenerator&) { return QStringLiteral("Set %1").arg(i); },
                environment);
            const Run result = runChild(root.path(), installed, environment);
            longest << result.longest;
            cpu << result.cpu;
            shown << result.shown;
            written << result.written;
        }
        out << added << " entries added to " << installed << " installed, medians of " << runs
            << " runs: longest main-thread stall " << median(longest) << " ms (" << median(cpu)
            << " ms of it on the processor; goal < 50 ms"
            << (median(longest) < 50 ? "" : ", MISSED") << "), slowest run "
            << *std::max_element(longest.begin(), longest.end()) << " ms; shown after "
            << median(shown) << " ms (of which 1,000 ms is the wait for the changes to end), "
            << "cache written after " << median(written) << " ms\n";
        out.flush();
    }
    return 0;
}

// Makes the user of SIZE applications in FOLDER and prints the environment and
// the child's command line, to run one child alone under a profiler.
int prepareOnly(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const int installed = std::atoi(argv[3]);
    QDir().mkpath(root);
    QProcessEnvironment environment;
    generateUser(
        root, installed, setCount,
        [](int i, QRandomGenerator&) { return QStringLiteral("Set %1").arg(i); }, environment);
    QTextStream out(stdout);
    for (const QString& key : environment.keys())
        out << "export " << key << "='" << environment.value(key) << "'\n";
    out << "# then: " << QCoreApplication::applicationFilePath() << " --child " << root << ' '
        << installed << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--prepare"))
        return prepareOnly(argc, argv);
    if (argc > 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--child"))
        return child(argc, argv);
    return parent(argc, argv);
}
