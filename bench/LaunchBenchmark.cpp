// The time from the start of `vantorelle launch` of a one-application set to
// the start of that application's process, beside `gio launch` of the same
// entry (which neither looks the identifier up nor asks whether the
// application runs) and the program's own reading of /proc, with 2,000 and
// 20,000 applications installed. Each figure is a median of several runs;
// the goal is the launch within 1.5 times GIO's plus the /proc reading.
//
//   bench_launch [RUNS] [--vs BINARY]     (default 9; BINARY: another build's
//                                          vantorelle, timed in turn with this one)
//   bench_launch --prepare FOLDER SIZE    (one user, to profile a launch alone)
//   bench_launch --proc RUNS              (only the reading of /proc, for a profiler)

#include "EntryTreeGenerator.h"
#include "GeneratedUser.h"
#include "Measures.h"
#include "catalog/CatalogOrder.h"
#include "catalog/DesktopEntryCatalog.h"
#include "model/AppSet.h"
#include "model/AppStorage.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/linux/processes/ProcessTable.h"
#include "platform/linux/settings/IniSettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <time.h>

namespace {
using Measures::median;

constexpr auto markerId = "org.example.Marker";

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct User {
    QProcessEnvironment environment;
    QString entry; // the marker application's desktop entry
    QString mark;  // the file it writes its start into
};

// The generated user, one more entry that starts the marker application, the
// catalogue cached with it, and the set "Bench" of that one application.
User makeUser(const QString& root, int installed) {
    User user;
    user.environment = QProcessEnvironment::systemEnvironment();
    generateUser(
        root, installed, 0, [](int, QRandomGenerator&) { return QString(); }, user.environment);
    EntryTreeGenerator tree(root);
    user.mark = root + QStringLiteral("/started");
    user.entry = tree.entriesFolder() + QStringLiteral("/%1.desktop").arg(QLatin1String(markerId));
    QFile entry(user.entry);
    if (!entry.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(user.entry));
    entry.write("[Desktop Entry]\nType=Application\nName=Marker\nExec=" +
                QFile::encodeName(QStringLiteral(VANTORELLE_LAUNCHED_APP)) + ' ' +
                QFile::encodeName(user.mark) + '\n');
    entry.close();

    const QString config = user.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    const QString cache = user.environment.value(QStringLiteral("XDG_CACHE_HOME"));
    DesktopEntryCatalog catalog(
        {tree.dataHome() + QStringLiteral("/applications"), tree.entriesFolder()},
        DesktopContext{{"C"}, {}, tree.searchPath().toUtf8()});
    IniSettingsStore settings(config + QStringLiteral("/vantorelle/vantorelle.conf"),
                              cache + QStringLiteral("/vantorelle/catalog.conf"));
    settings.setValue(
        SettingsKeys::cachedInstalledApps,
        JsonText::write(RecordJson::encode(sortedByName(catalog.scanInstalledApps()))));
    AppStorage(settings).save({AppSet::create(QStringLiteral("Bench"), {QLatin1String(markerId)},
                                              QDateTime::currentDateTimeUtc())});
    // No desktop to answer: its replies are not part of the figure.
    user.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                            QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                             "GIO_LAUNCHED_DESKTOP_FILE", "GIO_LAUNCHED_DESKTOP_FILE_PID"})
        user.environment.remove(QLatin1String(name));
    return user;
}

// Milliseconds from starting the command to the marker application's start.
double startToApplication(const User& user, const QString& program, const QStringList& args) {
    QFile::remove(user.mark);
    QProcess command;
    command.setProcessEnvironment(user.environment);
    command.setStandardOutputFile(QProcess::nullDevice());
    command.setStandardErrorFile(QProcess::nullDevice());
    const qint64 start = monotonicNs();
    command.start(program, args);
    if (!command.waitForFinished(60000) || command.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    QFile mark(user.mark);
    for (int wait = 0; wait < 500 && !mark.exists(); ++wait)
        QThread::msleep(10);
    if (!mark.open(QIODevice::ReadOnly))
        qFatal("%s did not start the application", qPrintable(program));
    return double(mark.readAll().trimmed().toLongLong() - start) / 1e6;
}

double procReadingMs(int runs, int& processes) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const ProcessTable table = ProcessTable::read();
        times << double(timer.nsecsElapsed()) / 1e6;
        processes = int(table.processes().size());
    }
    return median(times);
}

// Makes one user in `folder` and prints its environment as shell assignments.
int prepareOnly(const QString& folder, int installed) {
    const QString root = QDir(folder).absolutePath();
    QDir().mkpath(root);
    const User user = makeUser(root, installed);
    QTextStream out(stdout);
    for (const QString& key : user.environment.keys())
        out << "export " << key << "='" << user.environment.value(key) << "'\n";
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                             "GIO_LAUNCHED_DESKTOP_FILE", "GIO_LAUNCHED_DESKTOP_FILE_PID"})
        out << "unset " << name << '\n';
    out << "# then: " << VANTORELLE_BINARY << " launch Bench   (or gio launch " << user.entry
        << ")\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--prepare"))
        return prepareOnly(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--proc")) {
        int processes = 0;
        const double ms = procReadingMs(std::atoi(argv[2]), processes);
        QTextStream(stdout) << processes << " processes, " << ms << " ms\n";
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // Another build beside this one, launched in turn, for a change's before and after.
    const QString other = argc > 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("--vs")
                              ? QString::fromLocal8Bit(argv[3])
                              : QString();
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "applications  processes  gio launch ms  /proc ms  vantorelle launch ms  goal ms  "
           "launch / (1.5 gio + /proc)"
        << (other.isEmpty() ? "" : "  --vs launch ms, / goal") << "\n";
    for (const int installed : {2000, 20000}) {
        QTemporaryDir root;
        const User user = makeUser(root.path(), installed);
        QList<double> gio, launch, otherLaunch;
        const QStringList launchBench{QStringLiteral("launch"), QStringLiteral("Bench")};
        startToApplication(user, QStringLiteral("gio"), {QStringLiteral("launch"), user.entry});
        startToApplication(user, QStringLiteral(VANTORELLE_BINARY), launchBench);
        if (!other.isEmpty())
            startToApplication(user, other, launchBench);
        for (int run = 0; run < runs; ++run) {
            gio << startToApplication(user, QStringLiteral("gio"),
                                      {QStringLiteral("launch"), user.entry});
            launch << startToApplication(user, QStringLiteral(VANTORELLE_BINARY), launchBench);
            if (!other.isEmpty())
                otherLaunch << startToApplication(user, other, launchBench);
        }
        int processes = 0;
        const double proc = procReadingMs(runs, processes);
        const double goal = 1.5 * median(gio) + proc;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(installed, 12)
                   .arg(processes, 10)
                   .arg(median(gio), 14, 'f', 1)
                   .arg(proc, 9, 'f', 1)
                   .arg(median(launch), 21, 'f', 1)
                   .arg(goal, 8, 'f', 1)
                   .arg(median(launch) / goal, 10, 'f', 2)
                   .arg(median(launch) <= goal ? QStringLiteral("met") : QStringLiteral("MISSED"));
        if (!other.isEmpty())
            out << QStringLiteral("  %1 %2")
                       .arg(median(otherLaunch), 8, 'f', 1)
                       .arg(median(otherLaunch) / goal, 5, 'f', 2);
        out << Qt::endl;
    }
    return 0;
}
