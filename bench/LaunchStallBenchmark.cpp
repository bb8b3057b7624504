// The longest stall of the main thread while a set of five applications is
// launched through the program's own stack (view model, workspace helper,
// GIO launches, the running-application search), with about 1,500 processes
// of the user running beside it.
//
//   bench_launch_stall [PROCESSES] [RUNS]     (defaults: 1500 3)
//
// A 1 ms timer on the main thread records the largest gap between two of its
// ticks: the longest time the event loop (and so a window) could not
// respond; beside it, how much of that gap the main thread spent on the
// processor, which a loaded machine does not inflate. The processes are `sleep` children of the
// benchmark: the user's own, so that every reading of /proc sees all of them in full. No X server
// and no session bus are used: their answers are not measured here.

#include "model/AppSet.h"
#include "shell/AppComposition.h"
#include "shell/SessionServices.h"
#include "state/TrovendaleViewModel.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

int processCount() {
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (const dirent* entry = readdir(proc))
        count += entry->d_name[0] >= '0' && entry->d_name[0] <= '9';
    closedir(proc);
    return count;
}

QList<pid_t> spawnSleepers(int count) {
    QList<pid_t> pids;
    char program[] = "/bin/sleep";
    char duration[] = "900";
    char* argv[] = {program, duration, nullptr};
    for (int i = 0; i < count; ++i) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
            break;
        pids.append(pid);
    }
    return pids;
}

void endAll(const QList<pid_t>& pids) {
    for (pid_t pid : pids)
        ::kill(pid, SIGTERM);
    for (pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
}

// The applications launched (in sessions of their own, not our children).
QList<pid_t> launchedApplications(const QByteArray& program) {
    QList<pid_t> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + name + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(program))
            pids.append(pid_t(name.toLongLong()));
    }
    return pids;
}

// Ends them before the next run, which would otherwise find them running.
void endLaunched(const QByteArray& program) {
    for (int round = 0; round < 100; ++round) {
        const QList<pid_t> pids = launchedApplications(program);
        if (pids.isEmpty())
            return;
        for (pid_t pid : pids)
            ::kill(pid, SIGTERM);
        ::usleep(50000);
    }
}

void writeFile(const QString& path, const QByteArray& text, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Five applications: two started bare, two with links and one with a file,
// so that the launch also waits for each configured one to finish launching.
AppSet fiveApplications(const QString& root) {
    const QString program = root + QStringLiteral("/bin/benchapp");
    writeFile(program,
              "#!/bin/sh\n# benchapp\ntrap 'kill $child; exit 0' TERM\nsleep 900 &\nchild=$!\n"
              "wait $child\n",
              true);
    const QString document = root + QStringLiteral("/work/notes.txt");
    writeFile(document, "notes\n");
    QStringList ids;
    QList<AppLaunchConfig> configs;
    for (int i = 0; i < 5; ++i) {
        const QString id = QStringLiteral("org.example.Bench%1").arg(i);
        const QByteArray fieldCode = i < 2 ? "" : i < 4 ? " %U" : " %F";
        writeFile(root + QStringLiteral("/home/.local/share/applications/") + id +
                      QStringLiteral(".desktop"),
                  "[Desktop Entry]\nType=Application\nName=Bench " + QByteArray::number(i) +
                      "\nExec=" + QFile::encodeName(program) + " app" + QByteArray::number(i) +
                      fieldCode + "\nMimeType=text/plain;x-scheme-handler/https;\n");
        ids.append(id);
        if (i >= 2 && i < 4)
            configs.append({id, LaunchAction::urls({QStringLiteral("https://example.org/")})});
        else if (i == 4)
            configs.append({id, LaunchAction::files({document})});
    }
    AppSet set =
        AppSet::create(QStringLiteral("Bench"), ids, QDateTime::currentDateTimeUtc(), configs);
    set.launchOrder = AppSet::LaunchOrder::manual;
    return set;
}

struct Stalls {
    double longestMs = 0.0;    // wall time between two ticks
    double longestCpuMs = 0.0; // of which the main thread was on the processor
    double launchSeconds = 0.0;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QCoro::Task<> launchOnce(TrovendaleViewModel* viewModel, AppSet set, bool* done) {
    co_await viewModel->launchAppSet(std::move(set));
    *done = true;
}

Stalls measureLaunch(const AppSet& set) {
    AppComposition composition(SessionServices::linked());
    TrovendaleViewModel viewModel(composition.services(AppComposition::Options{false, false}));
    viewModel.setAppSets({set});

    Stalls stalls;
    SteadyClock::time_point last = SteadyClock::now();
    double lastCpu = threadCpuMs();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const auto now = SteadyClock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last).count() - 1.0;
        const double cpu = threadCpuMs();
        stalls.longestMs = std::max(stalls.longestMs, gap);
        stalls.longestCpuMs = std::max(stalls.longestCpuMs, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    });
    heartbeat.start();
    last = SteadyClock::now();
    lastCpu = threadCpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    bool done = false;
    auto task = launchOnce(&viewModel, set, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stalls.launchSeconds = double(elapsed.nsecsElapsed()) / 1e9;
    if (viewModel.error())
        std::fprintf(stderr, "launch error: %s\n",
                     qPrintable(viewModel.error()->errorDescription()));
    return stalls;
}

} // namespace

int main(int argc, char* argv[]) {
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 1500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString path = root.path();
    // A home of its own: the user's settings, applications and desktop are not touched.
    qputenv("HOME", QFile::encodeName(path + QStringLiteral("/home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path + QStringLiteral("/home/.local/share")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(path + QStringLiteral("/system/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path + QStringLiteral("/config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(path + QStringLiteral("/cache")));
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            QFile::encodeName(QStringLiteral("unix:path=") + path + QStringLiteral("/no-bus")));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                             "GIO_LAUNCHED_DESKTOP_FILE", "GIO_LAUNCHED_DESKTOP_FILE_PID"})
        qunsetenv(name);
    QCoreApplication app(argc, argv);
    const AppSet set = fiveApplications(path);

    const QList<pid_t> sleepers = spawnSleepers(std::max(0, wanted - processCount()));
    std::printf("processes running: %d\n", processCount());
    QList<double> longest;
    QList<double> longestCpu;
    for (int run = 0; run < runs; ++run) {
        const Stalls stalls = measureLaunch(set);
        const int started = int(launchedApplications("bin/benchapp").size());
        endLaunched("bin/benchapp");
        std::printf("run %d: longest main-thread stall %.1f ms (%.1f ms of it on the processor), "
                    "launch %.2f s, %d applications started\n",
                    run + 1, stalls.longestMs, stalls.longestCpuMs, stalls.launchSeconds, started);
        longest.append(stalls.longestMs);
        longestCpu.append(stalls.longestCpuMs);
    }
    endAll(sleepers);
    std::sort(longest.begin(), longest.end());
    std::sort(longestCpu.begin(), longestCpu.end());
    std::printf("longest main-thread stall, median of %d runs: %.1f ms, of it on the processor "
                "%.1f ms (goal: under 16 ms)\n",
                runs, longest[longest.size() / 2], longestCpu[longestCpu.size() / 2]);
    return 0;
}
