// The catalogue scan beside GIO's g_app_info_get_all and a read-every-file
// floor, on generated trees of 200, 2,000 and 20,000 desktop entries, and the
// start-up cost of decoding a cached catalogue of 2,000 entries; last, the
// scan of one entry of 10,000 and of 100,000 groups, whose cost must grow with
// the file's size alone.
//
//   bench_catalog_scan [SIZES...]       (default: 200 2000 20000)
//   bench_catalog_scan --scan-only SIZE RUNS
//                                       the floor and the scan alone, one after
//                                       the other RUNS times, for a profiler
//
// Every figure is the median of several runs over a warm page cache. GIO runs
// in a child process per measurement, so that each listing starts cold as it
// does in a program that has just started.

#include "EntryTreeGenerator.h"
#include "catalog/DesktopEntryCatalog.h"
#include "catalog/DesktopEntryFile.h"
#include "model/CachedAppInfos.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/linux/settings/IniSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gio/gio.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not follow changes of the system time, so a difference of two readings is
// never negative. The figure is wall time and includes waits for the disk or the processor.
double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The list comes by value, so the sort leaves the caller's order alone. It needs at least one
// value. An even count takes the mean of the middle pair: 1, 2, 3 and 10 give 2.5, so one slow run
// hardly moves the result.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The callback returns its own time instead of being timed here, so a GIO run can report what its
// child measured, without the cost of starting that process. It is called runs + 1 times, and the
// first result is dropped.
double medianOf(int runs, const std::function<double()>& run) {
    run(); // warm-up
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(run());
    return median(times);
}

// The least any scan must do: list the folder and read every entry.
[[gnu::noinline]] qint64 readEveryFile(const QByteArray& folder) {
    qint64 total = 0;
    // Static, to keep 64 KB off the stack. Each read overwrites it, as only the byte count
    // matters, and calls must not overlap.
    static char buffer[64 * 1024];
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* entry = ::readdir(dir)) {
        // The suffix has 8 characters, so a name of 9 is the shortest with something before it.
        // The length test must come first: for ".." the pointer below would otherwise start 6
        // characters before the name.
        const size_t length = strlen(entry->d_name);
        if (length < 9 || strcmp(entry->d_name + length - 8, ".desktop") != 0)
            continue;
        // Opening relative to the folder's descriptor spares the kernel from resolving the whole
        // path again for every entry, which keeps the floor low.
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
        // A read may return less than was asked for, so only 0 (the end) or -1 (an error) stops
        // the loop. An entry of 2 KB costs two calls, the second returning 0.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            total += n;
        ::close(fd);
    }
    ::closedir(dir);
    return total;
}

// The scan and the GIO child both get this environment, so they list the same folders under the
// same conditions. It starts from the system's own, and each insert replaces a value of the same
// name.
QProcessEnvironment treeEnvironment(const EntryTreeGenerator& tree) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), tree.dataHome());
    env.insert(QStringLiteral("XDG_DATA_DIRS"), tree.dataDirs());
    // The generated entries name their programs in TryExec, and most of these exist only in the
    // tree's bin folder. With another path GIO would drop those entries and its count would fall
    // below the tree's size.
    env.insert(QStringLiteral("PATH"), tree.searchPath());
    // The generated entries have translations for de and fr but none for de_DE, so the first
    // language here has no key of exactly that name.
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de_DE:fr"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    return env;
}

// In the child: one timed g_app_info_get_all over the environment's folders.
int gioChild() {
    // The clock runs inside the child, around the listing, the filter and the release of the list,
    // so neither the process start nor the pipe is in the figure.
    guint count = 0;
    const double ms = millisecondsOf([&count] {
        GList* all = g_app_info_get_all();
        for (GList* item = all; item; item = item->next)
            count += g_app_info_should_show(G_APP_INFO(item->data)) ? 1 : 0;
        // The caller owns both the list and a reference to each item, so both are released.
        g_list_free_full(all, g_object_unref);
    });
    // Two fields with a single space between them, such as "812.5000 20000"; gioListing splits on
    // that space and accepts nothing but two fields.
    std::printf("%.4f %u\n", ms, count);
    return 0;
}

// The defaults stand for a child that gave no usable answer: no real listing takes -1 ms.
struct GioRun {
    double ms = -1;
    int shown = 0;
};

// Runs this same program with the one argument that main sends to gioChild, and blocks until it
// ends.
GioRun gioListing(const QProcessEnvironment& env) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gio-child")});
    // Without the -1 the wait would give up after Qt's default of 30 seconds.
    child.waitForFinished(-1);
    // A child that printed nothing yields one empty field, not two, and so ends in the default
    // result below.
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return {};
    return {fields[0].toDouble(), fields[1].toInt()};
}

// One application entry followed by `groups` small groups, as a hostile or
// broken file may hold them.
QByteArray entryWithGroups(int groups) {
    QByteArray text = "[Desktop Entry]\nType=Application\nExec=/bin/sh\nName=Groups\n";
    for (int i = 0; i < groups; ++i)
        text += "[g" + QByteArray::number(i) + "]\n";
    return text;
}

// The figures of one tree size, kept after their table line is printed because the growth and
// target lines at the end compare them again. A megabyte is 1,000,000 bytes here.
struct Row {
    int entries;
    double megabytes;
    double floorMs;
    double scanMs;
    double gioMs;
};

// The thread's processor time in user space and in the kernel, summed over runs.
struct CpuTime {
    // Only the calling thread is counted, so work that a callback hands to other threads does not
    // show up in these sums. The page faults are the minor ones, served without reading from the
    // disk.
    double userMs = 0;
    double systemMs = 0;
    long pageFaults = 0;

    void add(const std::function<void()>& work) {
        const rusage before = now();
        work();
        const rusage after = now();
        userMs += millisecondsBetween(before.ru_utime, after.ru_utime);
        systemMs += millisecondsBetween(before.ru_stime, after.ru_stime);
        pageFaults += after.ru_minflt - before.ru_minflt;
    }

private:
    static rusage now() {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage;
    }
    static double millisecondsBetween(timeval from, timeval to) {
        // Seconds and microseconds are subtracted apart, and the second part may be negative: from
        // 1 s 900,000 us to 2 s 100,000 us is 1000 - 800 = 200 ms.
        return double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_usec - from.tv_usec) / 1e3;
    }
};

// For a profiler (callgrind's --toggle-collect, perf): the floor and the scan
// of one tree, each run in turn, without GIO's listing.
int scanOnly(int size, int runs, QTextStream& out) {
    // Needs at least one run, since the medians and the averages per run divide by or index into
    // what the runs left.
    QTemporaryDir root;
    EntryTreeGenerator tree(root.filePath(QStringLiteral("tree")));
    tree.generate(size);
    const QByteArray folder = QFile::encodeName(tree.entriesFolder());
    // Built once, outside the timed part, so these scan figures leave out the set-up that main's
    // scan includes in every run.
    const std::unique_ptr<DesktopEntryCatalog> catalog =
        DesktopEntryCatalog::forEnvironment(treeEnvironment(tree));
    QList<double> floors;
    QList<double> scans;
    CpuTime floorCpu;
    CpuTime scanCpu;
    qsizetype found = 0;
    for (int i = 0; i < runs; ++i) {
        // The wall clock encloses the processor count, so each wall time also holds the two small
        // getrusage calls.
        floors.append(millisecondsOf([&] { floorCpu.add([&] { readEveryFile(folder); }); }));
        scans.append(millisecondsOf(
            [&] { scanCpu.add([&] { found = catalog->scanInstalledApps().size(); }); }));
    }
    // Wall times are medians, while the processor times and page faults are sums divided by the
    // runs, so one slow run shifts the latter more.
    out << QStringLiteral("%1 entries, %2 runs: floor %3 ms, scan %4 ms, scan/floor %5; CPU per "
                          "run, user + system: floor %6 + %7 ms, scan %8 + %9 ms; page faults "
                          "per run: floor %10, scan %11\n")
               .arg(size)
               .arg(runs)
               .arg(median(floors), 0, 'f', 2)
               .arg(median(scans), 0, 'f', 2)
               .arg(median(scans) / median(floors), 0, 'f', 2)
               .arg(floorCpu.userMs / runs, 0, 'f', 2)
               .arg(floorCpu.systemMs / runs, 0, 'f', 2)
               .arg(scanCpu.userMs / runs, 0, 'f', 2)
               .arg(scanCpu.systemMs / runs, 0, 'f', 2)
               .arg(floorCpu.pageFaults / runs)
               .arg(scanCpu.pageFaults / runs);
    // The exit code tells a calling script whether the last scan listed every generated entry.
    return found == size ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Handled before the application object exists, as the child needs nothing of Qt's and should
    // be as bare as a freshly started GIO program.
    if (argc == 2 && qstrcmp(argv[1], "--gio-child") == 0)
        return gioChild();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc == 4 && qstrcmp(argv[1], "--scan-only") == 0)
        return scanOnly(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt(), out);

    QList<int> sizes;
    for (const QString& arg : app.arguments().mid(1))
        sizes.append(arg.toInt());
    if (sizes.isEmpty())
        sizes = {200, 2000, 20000};

    // Holds all trees, settings and caches of this run. Its destructor deletes them, on the early
    // returns too.
    QTemporaryDir root;
    QList<Row> rows;
    // Filled only when 2,000 is among the sizes; otherwise it stays empty and the cache
    // measurements are skipped.
    QByteArray cachedCatalogue;
    out << "entries   MB    floor ms    scan ms     GIO ms   scan/GIO  scan/floor\n";
    for (int size : sizes) {
        EntryTreeGenerator tree(root.filePath(QStringLiteral("tree-%1").arg(size)));
        const qint64 bytes = tree.generate(size);
        const QProcessEnvironment env = treeEnvironment(tree);
        // GIO's listing of 20,000 entries takes seconds; the floor and the scan,
        // a fraction of one, are run more often, one after the other, so that
        // a change of the machine's load falls on both alike.
        const int runs = size <= 200 ? 21 : size <= 2000 ? 11 : 3;
        // At least 9 runs for the cheap measurements: 200 entries get 21, 2,000 get 11, and 20,000
        // get 9 while GIO keeps its 3.
        const int scanRuns = std::max(runs, 9);

        const QByteArray folder = QFile::encodeName(tree.entriesFolder());
        QList<AppInfo> apps;
        const auto floorRun = [&] { return millisecondsOf([&] { readEveryFile(folder); }); };
        const auto scanRun = [&] {
            // The catalogue is created anew inside the timed part, so reading the environment
            // counts towards each scan. The result is kept for the check of its size and for the
            // cache below.
            return millisecondsOf(
                [&] { apps = DesktopEntryCatalog::forEnvironment(env)->scanInstalledApps(); });
        };
        floorRun(); // warm-up
        scanRun();
        QList<double> floorTimes;
        QList<double> scanTimes;
        for (int i = 0; i < scanRuns; ++i) {
            floorTimes.append(floorRun());
            scanTimes.append(scanRun());
        }
        const double floorMs = median(floorTimes);
        const double scanMs = median(scanTimes);
        int gioShown = 0;
        // medianOf adds its own warm-up, so 3 runs start 4 children. The count kept is that of the
        // last child.
        const double gioMs = medianOf(runs, [&] {
            const GioRun run = gioListing(env);
            gioShown = run.shown;
            return run.ms;
        });
        // A listing that missed entries would look fast, so the times count only when both sides
        // show every entry of the tree.
        if (apps.size() != size || gioShown != size) {
            out << "the scan found " << apps.size() << " and GIO " << gioShown << " of " << size
                << " entries\n";
            return 1;
        }
        // The encoding happens outside any timed part; the cache section measures only the way
        // back.
        if (size == 2000)
            cachedCatalogue = JsonText::write(RecordJson::encode(apps));

        rows.append({size, bytes / 1e6, floorMs, scanMs, gioMs});
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(size, 7)
                   .arg(bytes / 1e6, 5, 'f', 1)
                   .arg(floorMs, 11, 'f', 2)
                   .arg(scanMs, 10, 'f', 2)
                   .arg(gioMs, 10, 'f', 2)
                   .arg(scanMs / gioMs, 10, 'f', 3)
                   .arg(scanMs / floorMs, 11, 'f', 2)
            << Qt::flush;
    }

    // Gives a pointer into rows, valid because nothing is appended after this point, or null for a
    // size that was not run.
    const auto row = [&rows](int entries) -> const Row* {
        for (const Row& r : rows) {
            if (r.entries == entries)
                return &r;
        }
        return nullptr;
    };
    // Printed only when both sizes were run. Ten times the entries should cost about ten times the
    // time, so a factor far above 10 means a cost that grows faster than the tree.
    if (const Row* small = row(2000), *large = row(20000); small && large) {
        out << QStringLiteral("\ngrowth 2,000 -> 20,000 entries: scan x%1, floor x%2, GIO x%3\n")
                   .arg(large->scanMs / small->scanMs, 0, 'f', 1)
                   .arg(large->floorMs / small->floorMs, 0, 'f', 1)
                   .arg(large->gioMs / small->gioMs, 0, 'f', 1);
    }

    if (!cachedCatalogue.isEmpty()) {
        const QString settingsFile = root.filePath(QStringLiteral("config/vantorelle.conf"));
        const QString cacheFile = root.filePath(QStringLiteral("cache/catalog.conf"));
        // This store lives for the one statement; the timed runs below open the same two files
        // with stores of their own.
        IniSettingsStore(settingsFile, cacheFile)
            .setValue(SettingsKeys::cachedInstalledApps, cachedCatalogue);
        // Three measurements over the same bytes: through a full JSON document, straight from the
        // text, and straight from the text after opening the store and reading the value.
        const double fullMs = medianOf(51, [&] {
            return millisecondsOf(
                [&] { RecordJson::decodeAppInfos(JsonReader(JsonText::read(cachedCatalogue))); });
        });
        const double decodeMs = medianOf(
            51, [&] { return millisecondsOf([&] { CachedAppInfos::decode(cachedCatalogue); }); });
        const double startUpMs = medianOf(51, [&] {
            return millisecondsOf([&] {
                const IniSettingsStore store(settingsFile, cacheFile);
                CachedAppInfos::decode(*store.data(SettingsKeys::cachedInstalledApps));
            });
        });
        out << QStringLiteral("\ncached catalogue of 2,000 entries (%1 KB of JSON): decode %2 ms "
                              "(through a JSON document %3 ms); read from the cache file and "
                              "decode %4 ms\n")
                   .arg(cachedCatalogue.size() / 1024)
                   .arg(decodeMs, 0, 'f', 2)
                   .arg(fullMs, 0, 'f', 2)
                   .arg(startUpMs, 0, 'f', 2);
    }

    out << "\none entry of many groups   KB   parse ms    scan ms\n";
    QList<double> groupScans;
    for (int groups : {10000, 100000}) {
        const QString folder = root.filePath(QStringLiteral("groups-%1/applications").arg(groups));
        QDir().mkpath(folder);
        const QByteArray text = entryWithGroups(groups);
        QFile file(folder + QStringLiteral("/groups.desktop"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
        // Closing writes out what QFile still buffers. The scan opens the file by its path and
        // could otherwise find it cut short.
        file.close();
        // The text is already in memory here, so the difference to the scan time is what finding,
        // reading and listing the file add.
        const double parseMs =
            medianOf(5, [&] { return millisecondsOf([&] { DesktopEntryFile::parse(text); }); });
        // Folder and context are given directly, so the caller's own environment has no say in
        // whether this entry is listed.
        DesktopEntryCatalog catalog({folder}, DesktopContext{{"C"}, {}, QByteArray("/bin")});
        QList<AppInfo> apps;
        const double scanMs = medianOf(
            5, [&] { return millisecondsOf([&] { apps = catalog.scanInstalledApps(); }); });
        if (apps.size() != 1) {
            out << "the entry of " << groups << " groups was not listed\n";
            return 1;
        }
        groupScans.append(scanMs);
        out << QStringLiteral("%1 groups %2 %3 %4\n")
                   .arg(groups, 18)
                   .arg(text.size() / 1024, 6)
                   .arg(parseMs, 10, 'f', 2)
                   .arg(scanMs, 10, 'f', 2);
    }
    // The list follows the loop above: index 0 is 10,000 groups, index 1 is 100,000. A quadratic
    // cost would show as about x100.
    out << QStringLiteral("growth 10,000 -> 100,000 groups: scan x%1 (linear: about x10)\n")
               .arg(groupScans[1] / groupScans[0], 0, 'f', 1);

    // With GIO at 100 ms and the floor at 10 ms, the scan may take up to 35 ms for the first
    // target and 20 ms for the second. A missed target is only printed; the exit code stays 0.
    for (const int entries : {2000, 20000}) {
        if (const Row* r = row(entries)) {
            out << "\ntargets at " << entries << " entries: scan <= 0.35 x GIO "
                << (r->scanMs <= 0.35 * r->gioMs ? "met" : "MISSED") << ", scan <= 2.0 x floor "
                << (r->scanMs <= 2.0 * r->floorMs ? "met" : "MISSED");
        }
    }
    out << '\n';
    return 0;
}
