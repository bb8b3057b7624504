// The sets in the desktop's search: how long the running program takes to
// answer GNOME Shell's and KRunner's questions over 1,000 sets, measured as
// the desktop sees it, from the call to the reply on a private session bus,
// with the program started by the first call through its D-Bus service file.
#include "EntryTreeGenerator.h"
#include "GeneratedUser.h"
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>

namespace {
constexpr int appCount = 2000;
constexpr int setCount = 1000;
// An even count: the median is the sorted value at index 30 / 2 = 15, the upper of the two middle
// ones.
constexpr int runs = 30;
// Held against the slowest of the runs, so one late answer marks a row even when its median is
// well below.
constexpr double goalMs = 50;

// Must equal the Name in the service file that prepareUser writes: the bus starts the program by
// matching the name a call is addressed to.
const QString busName = QStringLiteral("com.trovendale.Vantorelle");
const QString providerPath = QStringLiteral("/com/trovendale/Vantorelle/SearchProvider");
const QString provider = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString runnerPath = QStringLiteral("/com/trovendale/Vantorelle/Runner");
const QString runner = QStringLiteral("org.kde.krunner1");

// The queries below rely on these words. The letter e is in five of the twelve, so a name of two
// draws holds it with a chance of 1 - (7/12)², about 66 percent: roughly 660 of 1,000 sets.
const QStringList words = {"Work",   "Design", "Review", "Music",   "Games", "Writing",
                           "Travel", "Photos", "Study",  "Finance", "Chat",  "Build"};

// 2,000 installed applications, their catalogue cached and fresh, and 1,000
// sets of two to nine of them, named from a few words and a number.
void prepareUser(const QString& root, QProcessEnvironment& environment) {
    const GeneratedUser user = generateUser(
        root, appCount, setCount,
        [](int i, QRandomGenerator& random) {
            // Both draws may give the same word; the number at the end keeps every name distinct,
            // as in "Work Design 17".
            return words.at(int(random.bounded(qsizetype(words.size())))) + ' ' +
                   words.at(int(random.bounded(qsizetype(words.size())))) +
                   QStringLiteral(" %1").arg(i);
        },
        environment);
    const EntryTreeGenerator tree(root);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The desktop's own bus address would otherwise be inherited, and with it the user's real
    // session.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QDir(root).mkpath(QStringLiteral("run"));
    // The XDG base directory rules ask for a runtime folder that its owner alone can access.
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The program's D-Bus service file, as installed, naming this build.
    const QString services = tree.dataHome() + QStringLiteral("/dbus-1/services");
    QDir().mkpath(services);
    // The session bus looks for service files in dbus-1/services below the data folders. The file
    // is flushed and closed when this function returns, before main starts the bus.
    QFile service(services + QStringLiteral("/com.trovendale.Vantorelle.service"));
    if (service.open(QIODevice::WriteOnly)) {
        service.write("[D-BUS Service]\nName=com.trovendale.Vantorelle\nExec=" VANTORELLE_BINARY
                      " --background\n");
    }
    QTextStream(stdout) << "user: " << user.apps << " applications, " << user.sets << " sets"
                        << Qt::endl;
}

struct Timed {
    double ms = 0;
    QDBusMessage reply;
};

// The message is built before the clock starts, so the figure covers sending, the program's work
// and the reply's way back. Any answer but a proper reply ends the benchmark, so callers can read
// the reply without checking it.
Timed timedCall(QDBusConnection& bus, const QString& path, const QString& interface,
                const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(busName, path, interface, method);
    message.setArguments(arguments);
    QElapsedTimer timer;
    timer.start();
    Timed timed;
    // A minute rather than the library's shorter default, because the first call also waits for
    // the program to start.
    timed.reply = bus.call(message, QDBus::Block, 60000);
    timed.ms = timer.nsecsElapsed() / 1e6;
    if (timed.reply.type() != QDBusMessage::ReplyMessage) {
        QTextStream(stderr) << method << " failed: " << timed.reply.errorMessage() << Qt::endl;
        std::exit(1);
    }
    return timed;
}

// The median and the slowest of `runs` calls; the replies' size from the last.
void measure(QDBusConnection& bus, const char* what, const QString& path, const QString& interface,
             const QString& method, const QVariantList& arguments) {
    // The calls run one after another, each waiting for its reply, so the program never has two of
    // these questions at once.
    QList<double> times;
    Timed last;
    for (int i = 0; i < runs; ++i) {
        last = timedCall(bus, path, interface, method, arguments);
        times << last.ms;
    }
    std::sort(times.begin(), times.end());
    const QVariant first = last.reply.arguments().value(0);
    const qsizetype count = first.canConvert<QStringList>()
                                ? first.toStringList().size()
                                : qsizetype(last.reply.arguments().size());
    // Only these two methods reply with a list of identifiers, whose length is the number of
    // matches; the other rows print no count.
    const bool counted = method == QLatin1String("GetInitialResultSet") ||
                         method == QLatin1String("GetSubsearchResultSet");
    QTextStream(stdout) << QString::fromUtf8(what).leftJustified(44) << " median "
                        << QString::number(times.at(runs / 2), 'f', 2) << " ms, slowest "
                        << QString::number(times.last(), 'f', 2) << " ms"
                        << (counted ? QStringLiteral(" (%1 results)").arg(count) : QString())
                        << (times.last() <= goalMs ? "" : "  ABOVE THE GOAL") << Qt::endl;
}

// A reply without arguments gives an empty list.
QStringList idsOf(const QDBusMessage& reply) {
    return reply.arguments().value(0).toStringList();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the bus, so destroyed after it: the folder outlives the daemon whose log is
    // in it.
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    prepareUser(root.path(), environment);
    PrivateBus daemon;
    const QString problem = daemon.start(environment, root.filePath(QStringLiteral("bus.log")));
    if (!problem.isEmpty()) {
        QTextStream(stderr) << problem << Qt::endl;
        return 1;
    }
    QDBusConnection bus = daemon.connect(QStringLiteral("bench"));

    // The first search starts the program: the bus holds the call until the
    // program owns its name and answers.
    const Timed started =
        timedCall(bus, providerPath, provider, QStringLiteral("GetInitialResultSet"),
                  {QStringList{QStringLiteral("work")}});
    QTextStream(stdout) << "first search, the program started by it: "
                        << QString::number(started.ms, 'f', 1) << " ms" << Qt::endl;
    // Asked once outside the medians, so that the one-time reading of icons does not count in the
    // runner's rows below.
    const Timed coldMatch =
        timedCall(bus, runnerPath, runner, QStringLiteral("Match"), {QStringLiteral("e")});
    QTextStream(stdout) << "KRunner's first match of most sets (icons read): "
                        << QString::number(coldMatch.ms, 'f', 1) << " ms" << Qt::endl;

    // These identifiers are the input of the subsearch and of both GetResultMetas rows.
    const QStringList all =
        idsOf(timedCall(bus, providerPath, provider, QStringLiteral("GetInitialResultSet"),
                        {QStringList{QStringLiteral("e")}})
                  .reply);
    // The outer braces are the call's argument list and the inner list is a single argument, the
    // search terms.
    measure(bus, "GetInitialResultSet ['e']", providerPath, provider,
            QStringLiteral("GetInitialResultSet"), {QStringList{QStringLiteral("e")}});
    measure(bus, "GetInitialResultSet ['work', 'design']", providerPath, provider,
            QStringLiteral("GetInitialResultSet"),
            {QStringList{QStringLiteral("work"), QStringLiteral("design")}});
    // Two arguments here: the earlier results, then the terms that narrow them.
    measure(bus, "GetSubsearchResultSet of those ['e', 'wo']", providerPath, provider,
            QStringLiteral("GetSubsearchResultSet"),
            {all, QStringList{QStringLiteral("e"), QStringLiteral("wo")}});
    measure(bus, "GetResultMetas of 5 (as the shell asks)", providerPath, provider,
            QStringLiteral("GetResultMetas"), {all.mid(0, 5)});
    measure(bus, "GetResultMetas of every match", providerPath, provider,
            QStringLiteral("GetResultMetas"), {all});
    measure(bus, "KRunner Match 'e' (most sets)", runnerPath, runner, QStringLiteral("Match"),
            {QStringLiteral("e")});
    measure(bus, "KRunner Match 'work design'", runnerPath, runner, QStringLiteral("Match"),
            {QStringLiteral("work design")});
    QTextStream(stdout) << "goal: every answer within " << goalMs << " ms for " << setCount
                        << " sets" << Qt::endl;

    // The bus started the program, so it is no child of this process and its number has to be
    // asked for. A failed query yields 0, and kill with 0 would signal the benchmark's own process
    // group, hence the check.
    const uint pid = bus.interface()->servicePid(busName).value();
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    return 0;
}
