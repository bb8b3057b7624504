/*
 * Launches real test programs through the real Linux layer and checks how they were started and
 * whether they are recognised as running. RealLayer joins the workspace, the process detection and
 * the folder access under a WorkspaceHelper, with a fake clock for pauses. A test writes desktop
 * entries into the LaunchFixtureTree, runs a helper operation to its end, waits with
 * WAIT_FOR_RECORDS for the started programs to leave their records, and compares those. Processes
 * started without the layer go through m_started, so that cleanup() can end them. The environment
 * must be set before GIO is first used, which main() leaves to runOverFixtureTree().
 */
#include "FakeClock.h"
#include "LaunchFixtureTree.h"
#include "platform/LineSink.h"
#include "platform/linux/launching/ChildReaper.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/launching/LocalFolderAccess.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcFs.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "workspace/WorkspaceError.h"
#include "workspace/WorkspaceHelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

// Waits until `count` test applications have recorded how they were started.
#define WAIT_FOR_RECORDS(count)                                                                    \
    QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), count, 10000)

namespace {

// Keeps what the helper logs, so a test can compare the exact text or check that nothing was said.
class Lines final : public LineSink {
public:
    QStringList lines;
    void writeLine(const QString& line) override { lines.append(line); }
};

// Turns a WorkspaceError into a value and flags the end. Both references point to locals of the
// caller, which must stay alive until done is set. An exception of another type skips that, and
// RealLayer::run() then stops at its time limit.
QCoro::Task<> runCatching(QCoro::Task<> task, std::optional<WorkspaceError>& error, bool& done) {
    try {
        co_await task;
    } catch (const WorkspaceError& e) {
        error = e;
    }
    done = true;
}

// The real Linux layer under the workspace helper, with pauses in virtual time.
struct RealLayer {
    // The order of the members matters: workspace and running are both built with launched, and
    // helper is built from the others, so it comes last and is destroyed first.
    LaunchedProcesses launched;
    GioWorkspace workspace{launched};
    ProcRunningApplications running{launched};
    LocalFolderAccess access;
    FakeClock clock;
    Lines lines;
    WorkspaceHelper helper{{workspace, running, access, clock, lines, nullptr}};

    std::optional<WorkspaceError> run(QCoro::Task<> task) {
        std::optional<WorkspaceError> error;
        bool done = false;
        auto runner = runCatching(std::move(task), error, done);
        // Pauses pass in virtual time; the readings of /proc take real time.
        QDeadlineTimer limit(std::chrono::seconds(20));
        // An operation may be waiting for a virtual pause or for a real event, so the two are
        // served in turn. done is checked after each turn of the clock, so an operation that ends
        // there does not wait for events.
        for (clock.runUntilIdle(); !done && !limit.hasExpired(); clock.runUntilIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (!done)
            qFatal("operation did not finish");
        return error;
    }
    // A link operation: an error, or a link it did not open, is a failure.
    std::optional<QString> run(QCoro::Task<LinkFailures> task) {
        LinkFailures lost;
        // keep() wraps the task as one without a result, so the overload above can drive it. By
        // the time that returns, lost holds the failures; if a WorkspaceError was thrown, lost
        // stays empty and the error is returned first.
        const std::optional<WorkspaceError> error = run(keep(std::move(task), lost));
        if (error)
            return error->errorDescription();
        if (!lost.isEmpty())
            return lost.first().description(QStringLiteral("the application")).english();
        return std::nullopt;
    }
    // The exception of a failed task passes through here to runCatching(), leaving lost untouched.
    static QCoro::Task<> keep(QCoro::Task<LinkFailures> task, LinkFailures& lost) {
        lost = co_await task;
    }
};

// Identifiers of this run only: processes left over by another run never count.
QString fixtureId(const char* name) {
    // For process 4242, "lookup" becomes "fixture4242.lookup".
    return QStringLiteral("fixture%1.%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QLatin1String(name));
}

// A valid file name full of characters that mean something to a shell. If a shell ever evaluated
// it, a file named PWNED would appear; the %f would show if field codes were expanded a second
// time in a name already filled in.
QString nastyName() {
    return QStringLiteral("it's \"quoted\" $(touch PWNED); `touch PWNED` & | * ~ %f.txt");
}

} // namespace

class TestGioWorkspace : public QObject {
    Q_OBJECT

public:
    explicit TestGioWorkspace(const QString& root) : m_tree(root) {}

private:
    LaunchFixtureTree m_tree;
    // Needed besides the tree's records, because a process such as a plain shell never writes one
    // and would otherwise be left running.
    QList<qint64> m_started;

    // Starts a program the way another launcher would, outside this program.
    qint64 startElsewhere(const QString& program, const QStringList& args,
                          const QString& launchedFrom = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without an entry the program starts directly and carries no launch record, as
        // LaunchFixtureTree has removed that variable from the test's environment.
        if (launchedFrom.isEmpty()) {
            process.setProgram(program);
            process.setArguments(args);
        } else {
            // As GIO does: the entry, and the process it started for it.
            env.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"), launchedFrom);
            // The launch record has to name the process's own ID, which is unknown before it
            // starts. The shell writes its own ID, $$, and then exec puts the program into the
            // same process, so the ID stays right. The program arrives as $0 and its arguments as
            // $@, so none of them is parsed as shell code.
            process.setProgram(QStringLiteral("/bin/sh"));
            process.setArguments(
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("export GIO_LAUNCHED_DESKTOP_FILE_PID=$$; "
                                           "exec \"$0\" \"$@\""),
                            program} +
                args);
        }
        process.setProcessEnvironment(env);
        // A detached process can outlive the test function, so it must not keep the test's own
        // output open.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        qint64 pid = 0;
        // 0 stands for a failed start, which lets callers pass the result straight to QVERIFY.
        if (!process.startDetached(&pid))
            return 0;
        m_started.append(pid);
        return pid;
    }

private Q_SLOTS:
    void initTestCase() {
        // The programs come before the entries that name them, since GIO ignores an entry whose
        // program it cannot find.
        m_tree.installProgram(QStringLiteral("recorder"));
        m_tree.installProgram(QStringLiteral("resident"));
        // GIO indexes the application folders when it first looks up a
        // default application, so the handler is there from the start.
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/mimeapps.list"),
                            m_tree.root() + QStringLiteral("/config/mimeapps.list")));
        // Has a fixed ID, unlike the entries made with fixtureId(), since a list copied as it
        // stands cannot contain this run's process ID. Its first argument, "browser", is how tests
        // recognise that the default handler was started.
        m_tree.writeApp(QStringLiteral("fixture.browser"), "@BIN@/recorder browser %u",
                        "MimeType=x-scheme-handler/https;x-scheme-handler/http;\n");
    }

    // Runs after each data row too, failed or not, so the next WAIT_FOR_RECORDS counts from an
    // emptied record folder.
    void cleanup() {
        m_tree.endAll(m_started);
        m_started.clear();
    }

    // The system copy is there and valid in every row. An unusable user copy still takes its
    // place, so the lookup must find nothing instead of falling back to the system's.
    void lookup_theWinningCopyDecides_data() {
        QTest::addColumn<QByteArray>("userCopy");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("userWins");
        // A null array, not just an empty one, means that no user copy is written.
        QTest::newRow("no user copy") << QByteArray() << true << false;
        QTest::newRow("user copy wins") << QByteArray("Exec=@BIN@/recorder user\n") << true << true;
        QTest::newRow("hidden user copy hides it")
            << QByteArray("Exec=@BIN@/recorder user\nHidden=true\n") << false << false;
        QTest::newRow("no-display user copy hides it")
            << QByteArray("Exec=@BIN@/recorder user\nNoDisplay=true\n") << false << false;
        QTest::newRow("user copy whose program is missing")
            << QByteArray("Exec=@ROOT@/nowhere/app\n") << false << false;
        QTest::newRow("user copy whose TryExec is missing")
            << QByteArray("Exec=@BIN@/recorder user\nTryExec=no-such-program-here\n") << false
            << false;
    }

    void lookup_theWinningCopyDecides() {
        QFETCH(QByteArray, userCopy);
        QFETCH(bool, found);
        QFETCH(bool, userWins);
        const QString id = fixtureId("lookup");
        // All rows share one ID, so both copies are removed at the end to keep them out of the
        // next row.
        const QString systemPath = m_tree.writeApp(id, "@BIN@/recorder system", {}, true);
        QString userPath;
        if (!userCopy.isNull())
            userPath =
                m_tree.writeEntry(id, "[Desktop Entry]\nType=Application\nName=L\n" + userCopy);

        RealLayer layer;
        const auto location = layer.workspace.urlForApplication(id);
        QCOMPARE(location.has_value(), found);
        // userWins has no meaning when nothing is found, so the rows without a result simply say
        // false.
        if (found) {
            QCOMPARE(location->toLocalFile(), userWins ? userPath : systemPath);
            // The way back from the file to its ID must give the same ID, whichever folder the
            // copy lies in.
            QCOMPARE(layer.workspace.bundleIdentifier(*location), id);
        }
        if (!userPath.isEmpty())
            QFile::remove(userPath);
        QFile::remove(systemPath);
    }

    void lookup_findsNestedEntriesButNeitherMissingNorHiddenNorNonApplicationEntries() {
        RealLayer layer;
        QVERIFY(!layer.workspace.urlForApplication(fixtureId("none")));
        // Subfolders, as Wine makes them: each '-' of the ID may be a folder.
        const QString nestedId = QStringLiteral("nested-Programs-") + fixtureId("deep");
        const QString nested = m_tree.writeApp(
            QStringLiteral("nested/Programs/") + fixtureId("deep"), "@BIN@/recorder deep");
        const auto location = layer.workspace.urlForApplication(nestedId);
        // The ID "nested-Programs-" plus the name leads to nested/Programs/ plus the name, and the
        // next check turns that path back into the same ID.
        QCOMPARE(location, QUrl::fromLocalFile(nested));
        QCOMPARE(layer.workspace.bundleIdentifier(*location), nestedId);
        // Hidden files and folders are no entries.
        m_tree.writeApp(QStringLiteral(".hidden/") + fixtureId("secret"), "@BIN@/recorder deep");
        m_tree.writeApp(QStringLiteral("nested/.") + fixtureId("secret"), "@BIN@/recorder deep");
        // The hidden folder is tried with its dot and without it, and the hidden file through its
        // visible parent folder.
        for (const QString& id : {QStringLiteral(".hidden-") + fixtureId("secret"),
                                  QStringLiteral("hidden-") + fixtureId("secret"),
                                  QStringLiteral("nested-.") + fixtureId("secret")})
            QVERIFY2(!layer.workspace.urlForApplication(id), qPrintable(id));
        // A valid entry of Type=Link has a name and an address but no program, so it must not pass
        // as an application.
        m_tree.writeEntry(fixtureId("link"),
                          "[Desktop Entry]\nType=Link\nName=L\nURL=https://example.org\n");
        QVERIFY(!layer.workspace.urlForApplication(fixtureId("link")));
    }

    // The test opens two files. The lowercase codes stand for a single item, so GIO has to start
    // the program twice; the uppercase ones take a list, so one process gets both.
    void fieldCodes_handItemsOverUnchanged_data() {
        QTest::addColumn<QByteArray>("fieldCode");
        QTest::addColumn<int>("processes");
        QTest::newRow("%f: one process per file") << QByteArray("%f") << 2;
        QTest::newRow("%F: one process for all") << QByteArray("%F") << 1;
        QTest::newRow("%u: one process per item") << QByteArray("%u") << 2;
        QTest::newRow("%U: one process for all") << QByteArray("%U") << 1;
    }

    void fieldCodes_handItemsOverUnchanged() {
        QFETCH(QByteArray, fieldCode);
        QFETCH(int, processes);
        const QString id = fixtureId("codes");
        const QString entry = m_tree.writeApp(id, "@BIN@/recorder codes " + fieldCode);
        const QStringList paths{m_tree.work(QStringLiteral("with spaces.txt")),
                                m_tree.work(nastyName())};
        QList<QUrl> items;
        for (const QString& path : paths) {
            QFile file(path);
            // Opening for writing creates the empty file, so the items handed over really exist.
            QVERIFY(file.open(QIODevice::WriteOnly));
            items.append(QUrl::fromLocalFile(path));
        }

        RealLayer layer;
        // No value means no error, so the negation reads as "it worked". This holds for the other
        // calls of layer.run() too.
        QVERIFY(!layer.run(layer.helper.open(items, QUrl::fromLocalFile(entry))));

        WAIT_FOR_RECORDS(processes);
        QStringList handed;
        for (const QStringList& args : m_tree.recordedArguments()) {
            // The first argument is the fixed word from the Exec line; what follows it are the
            // items handed over.
            QCOMPARE(args.first(), QStringLiteral("codes"));
            // GIO hands a local file to %u as its path, like %f.
            for (const QString& arg : args.mid(1))
                handed.append(arg.startsWith(QStringLiteral("file:")) ? QUrl(arg).toLocalFile()
                                                                      : arg);
        }
        // With one process per file the order of the records is not fixed, so both lists are
        // sorted before they are compared.
        std::sort(handed.begin(), handed.end());
        QStringList expected = paths;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(handed, expected);
        // Nothing was run by a shell.
        QVERIFY(!QFile::exists(m_tree.home() + QStringLiteral("/PWNED")));
        // A touch with a relative name would act in the working folder of the shell that ran it,
        // so several candidates are checked.
        QVERIFY(!QFile::exists(m_tree.root() + QStringLiteral("/PWNED")));
        QVERIFY(!QFile::exists(QDir::currentPath() + QStringLiteral("/PWNED")));
        for (const QString& path : paths)
            QFile::remove(path);
    }

    // Both Exec forms are tried through both helper calls: openLinks() with a set of links and
    // openWithURL() with a single one.
    void aLinkForAnEntryThatTakesNoLinksGoesToTheDefaultHandler_data() {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<bool>("withOneStart");
        QTest::newRow("files only, started for a set") << QByteArray("%F") << true;
        QTest::newRow("files only, link by link") << QByteArray("%f") << false;
        QTest::newRow("no field code, started for a set") << QByteArray() << true;
        QTest::newRow("no field code, link by link") << QByteArray() << false;
    }

    // It advertises the scheme, but its Exec line has nowhere to put a link.
    void aLinkForAnEntryThatTakesNoLinksGoesToTheDefaultHandler() {
        QFETCH(QByteArray, exec);
        QFETCH(bool, withOneStart);
        const QString id = fixtureId("nolinks");
        const QString entry = m_tree.writeApp(id, "@BIN@/recorder nolinks " + exec,
                                              "MimeType=x-scheme-handler/https;text/plain;\n");
        RealLayer layer;
        // The MimeType line does claim https, so this answer must come from the Exec line.
        QVERIFY(!layer.workspace.takesLinks(QUrl::fromLocalFile(entry)));
        const auto error =
            withOneStart ? layer.run(layer.helper.openLinks({QStringLiteral("example.org")},
                                                            QUrl::fromLocalFile(entry)))
                         : layer.run(layer.helper.openWithURL(QStringLiteral("example.org"), id));

        QVERIFY(!error);
        // Two processes: the application itself and the browser that received the link.
        WAIT_FOR_RECORDS(2);
        // Started without items; the link went to the handler of its scheme.
        QCOMPARE(
            m_tree.recordedArguments(),
            (QList<QStringList>{{QStringLiteral("browser"), QStringLiteral("https://example.org")},
                                {QStringLiteral("nolinks")}}));
        // The switch to the default handler succeeds without an error, so this line is the one
        // sign of it.
        QCOMPARE(layer.lines.lines,
                 QStringList{id + QStringLiteral(" cannot take links itself; opening "
                                                 "https://example.org with its default handler")});
    }

    // A Path in the entry sets the working folder of the process; without one it is the home
    // folder, not the folder the test runs in.
    void launchedProcessesAreDetached_data() {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("folder");
        QTest::newRow("home folder") << QByteArray() << m_tree.home();
        QTest::newRow("Path of the entry")
            << QByteArray("Path=@ROOT@/work\n") << m_tree.root() + "/work";
    }

    void launchedProcessesAreDetached() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, folder);
        const QString entry = m_tree.writeApp(fixtureId("detached"), "@BIN@/recorder d", extra);
        RealLayer layer;
        QVERIFY(!layer.run(layer.helper.openApplication(QUrl::fromLocalFile(entry))));

        WAIT_FOR_RECORDS(1);
        const qint64 pid = m_tree.recordedProcesses().first();
        // The launch is remembered under the entry's ID with the process's real ID, so that
        // process itself was started and not some helper in between.
        QCOMPARE(layer.launched.live(fixtureId("detached")), QList<qint64>{pid});
        const auto stat = ProcFs::stat(pid);
        QVERIFY(stat);
        // A process that leads its own session has an ID equal to its session's, so closing the
        // terminal of the launching program does not take it along.
        QCOMPARE(stat->session, pid); // a session of its own
        QCOMPARE(stat->terminal, 0);  // no controlling terminal
        for (int fd : {0, 1, 2})
            QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).symLinkTarget(),
                     QStringLiteral("/dev/null"));
        // The recorded folder may end in a newline, which trimmed() removes.
        QCOMPARE(QString::fromLocal8Bit(m_tree.read(pid, "cwd")).trimmed(), folder);
        QVERIFY(m_tree.read(pid, "env")
                    .contains("GIO_LAUNCHED_DESKTOP_FILE=" + QFile::encodeName(entry)));
        // Forked once, from here: our child while it runs, and no zombie once it ends.
        QCOMPARE(stat->parent == QCoreApplication::applicationPid(), ChildReaper::available());
        // An ended child that nobody has waited for stays in /proc as a zombie, so the folder
        // vanishing shows that it was collected as well.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
    }

    void aRunningApplicationIsRecognisedAndNotStartedAgain_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("launched by an earlier run") << "earlier run";
        QTest::newRow("launched by the desktop") << "desktop";
        QTest::newRow("run from a terminal") << "command line";
    }

    void aRunningApplicationIsRecognisedAndNotStartedAgain() {
        QFETCH(QString, how);
        const QString id = fixtureId("running");
        const QString entry = m_tree.writeApp(id, "@BIN@/resident r %U");
        // The layer goes away at the end of this block while the process lives on, so what it
        // remembered of the launch is lost to the next layer.
        if (how == u"earlier run") {
            RealLayer earlier;
            QVERIFY(!earlier.run(earlier.helper.openApplication(QUrl::fromLocalFile(entry))));
        } else if (how == u"desktop") {
            // The entry runs resident, but the process started is recorder. The command line
            // therefore does not fit, and the launch record in the environment has to identify it.
            QVERIFY(startElsewhere(m_tree.bin(QStringLiteral("recorder")), {QStringLiteral("r")},
                                   entry));
        } else {
            // Here there is no launch record at all, which leaves the program and its argument to
            // compare with the Exec line.
            QVERIFY(startElsewhere(m_tree.bin(QStringLiteral("resident")), {QStringLiteral("r")}));
        }
        WAIT_FOR_RECORDS(1);
        const qint64 pid = m_tree.recordedProcesses().first();

        // A new run knows nothing of what was started before it.
        RealLayer layer;
        const auto running = QCoro::waitFor(layer.running.withBundleIdentifier(id));
        QCOMPARE(running.size(), 1);
        QVERIFY(running.first().processIds.contains(pid));
        QVERIFY(!layer.run(layer.helper.openApplication(QUrl::fromLocalFile(entry))));
        // Still the one record from before: the request succeeded without starting the program a
        // second time.
        QCOMPARE(m_tree.recordedProcesses().size(), 1);
        // Finished once it has run for a second; then the wait ends at its first check.
        QTRY_VERIFY_WITH_TIMEOUT(QCoro::waitFor(layer.running.isFinishedLaunching(running.first())),
                                 5000);
        QVERIFY(!layer.run(layer.helper.waitForAppLaunch(id)));
        // Had the first check not found the application ready, the helper would have asked the
        // clock for a pause, and it would be listed here.
        QVERIFY(layer.clock.requestedSleeps().isEmpty());
    }

    void aProcessBelongsToTheEntryItWasStartedFor_data() {
        // Entries as "name:arguments" of one program; the process's arguments;
        // the entry whose launch GIO recorded in its environment, and whether
        // the record names this very process or was inherited from its parent.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("launchedFor");
        QTest::addColumn<bool>("inherited");
        QTest::addColumn<QStringList>("owners");
        const QStringList browsers{"browser:300", "mailapp:301"};
        // Both entries can take links, but webapp also demands a fixed argument. The rows below
        // rely on that difference.
        const QStringList webApp{"plain:%U", "webapp:--app-id=abc %U"};
        // Only mailapp has 301 in its Exec line; browser asks for 300.
        QTest::newRow("another entry's arguments")
            << browsers << QStringList{"301"} << QString() << false << QStringList{"mailapp"};
        QTest::newRow("a link for the plain entry") << webApp << QStringList{"https://example.org"}
                                                    << QString() << false << QStringList{"plain"};
        // The link alone would suit plain as well, but --app-id=abc is a fixed argument of webapp,
        // so the more exact entry owns the process.
        QTest::newRow("a web application")
            << webApp << QStringList{"--app-id=abc", "https://example.org"} << QString() << false
            << QStringList{"webapp"};
        // The arguments match nothing in the Exec line. As no other entry claims them, the process
        // still belongs to the one without arguments.
        QTest::newRow("any unclaimed arguments")
            << QStringList{"plain:"} << QStringList{"--new-window", "x"} << QString() << false
            << QStringList{"plain"};
        // Sharing -e is not enough: htop's entry asks for "-e htop", and the process has "-e vim",
        // so it falls to the plain terminal.
        QTest::newRow("a terminal running another command")
            << QStringList{"terminal:", "htop:-e htop"} << QStringList{"-e", "vim"} << QString()
            << false << QStringList{"terminal"};
        // The process has no --name= argument at all, yet work must match: an argument containing
        // a field code is not required, while -P work is.
        QTest::newRow("field codes left out")
            << QStringList{"plain:%u", "work:-P work --name=%c %u"}
            << QStringList{"-P", "work", "https://example.org"} << QString() << false
            << QStringList{"work"};
        // By its arguments alone this process would be plain's, as the row with the same link
        // shows. The launch record outweighs them.
        QTest::newRow("launched for another entry") << webApp << QStringList{"https://example.org"}
                                                    << "webapp" << false << QStringList{"webapp"};
        // The record names webapp but a different process ID, so it says nothing about this
        // process and the arguments decide again, in favour of plain.
        QTest::newRow("a launch record inherited from the parent")
            << webApp << QStringList{"https://example.org"} << "webapp" << true
            << QStringList{"plain"};
    }

    void aProcessBelongsToTheEntryItWasStartedFor() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, arguments);
        QFETCH(QString, launchedFor);
        QFETCH(bool, inherited);
        QFETCH(QStringList, owners);
        // A program of this test's own that several entries run.
        const QString program = m_tree.bin(QStringLiteral("browser"));
        // QFile::copy() does not overwrite, so the copy from the previous row has to go first.
        QFile::remove(program);
        QVERIFY(QFile::copy(m_tree.bin(QStringLiteral("resident")), program));
        QHash<QString, QString> paths;
        for (const QString& entry : entries) {
            // "htop:-e htop" becomes an entry named htop whose Exec line is "@BIN@/browser -e
            // htop". Everything after the first colon is kept, further colons included.
            const QString name = entry.section(u':', 0, 0);
            const QByteArray exec = "@BIN@/browser " + entry.section(u':', 1).toUtf8();
            paths.insert(name, m_tree.writeApp(fixtureId(qPrintable(name)), exec));
        }
        qint64 pid = 0;
        if (launchedFor.isEmpty()) {
            pid = startElsewhere(program, arguments);
        } else if (!inherited) {
            pid = startElsewhere(program, arguments, paths.value(launchedFor));
        } else {
            // The parent was the one launched; the child only inherited the record.
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"), paths.value(launchedFor));
            // Any ID other than the new process's own would do; process 1 is never the one started
            // here.
            env.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE_PID"), QStringLiteral("1"));
            process.setProcessEnvironment(env);
            process.setProgram(program);
            process.setArguments(arguments);
            QVERIFY(process.startDetached(&pid));
            m_started.append(pid);
        }
        QVERIFY(pid > 0);
        WAIT_FOR_RECORDS(1);

        RealLayer layer;
        QStringList found;
        // Asks for every entry, not just the expected owner, so a process claimed by two entries
        // would show up as two names.
        for (auto path = paths.cbegin(); path != paths.cend(); ++path) {
            const auto running = QCoro::waitFor(
                layer.running.withBundleIdentifier(fixtureId(qPrintable(path.key()))));
            if (!running.isEmpty() && running.first().processIds.contains(pid))
                found.append(path.key());
        }
        // QHash has no fixed order, so the names are sorted before the comparison.
        found.sort();
        QCOMPARE(found, owners);
        // Entries left behind would run the same program in the next row and could claim its
        // process.
        for (const QString& path : std::as_const(paths))
            QFile::remove(path);
    }

    void wrappersAndOtherProgramsAreNotTheApplication() {
        // An entry that runs its program through a shell: the shell is nobody's application.
        const QString id = fixtureId("wrapped");
        m_tree.writeApp(id, "sh -c \"exec @BIN@/recorder w\"");
        // The trailing ":" keeps the shell alive beside sleep; a shell may otherwise replace
        // itself with its last command. Neither of the two writes a record.
        startElsewhere(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("sleep 300; :")});
        // A process of another entry that runs the same interpreter.
        m_tree.writeApp(fixtureId("other"), "@BIN@/recorder other");
        // Runs a different fixture program from the one the entry "other" names, so a match could
        // only come from the interpreter they share.
        QVERIFY(startElsewhere(m_tree.bin(QStringLiteral("resident")), {QStringLiteral("x")}));
        WAIT_FOR_RECORDS(1);

        RealLayer layer;
        // The entry's Exec line begins with sh and a shell is running, but that shell runs
        // something else and must not count.
        QVERIFY(QCoro::waitFor(layer.running.withBundleIdentifier(id)).isEmpty());
        QVERIFY(QCoro::waitFor(layer.running.withBundleIdentifier(fixtureId("other"))).isEmpty());
        QVERIFY(QCoro::waitFor(layer.running.withBundleIdentifier(fixtureId("none"))).isEmpty());
    }

    void aLinkReachesTheApplicationWithTheSchemeAdded() {
        const QString id = fixtureId("linkapp");
        m_tree.writeApp(id, "@BIN@/recorder link %u");
        RealLayer layer;
        QVERIFY(
            !layer.run(layer.helper.openWithURL(QStringLiteral("example.org/a?q=1&r=$x;y"), id)));
        WAIT_FOR_RECORDS(1);
        const qint64 pid = m_tree.recordedProcesses().first();
        QCOMPARE(m_tree.argumentsOf(pid),
                 (QStringList{QStringLiteral("link"),
                              QStringLiteral("https://example.org/a?q=1&r=$x;y")}));
        // An empty log shows that the application got the link itself, without the detour to the
        // default handler.
        QVERIFY(layer.lines.lines.isEmpty());
    }

    void aLinkWithoutAnApplicationGoesToTheDefaultHandler() {
        RealLayer layer;
        // Without an application ID the link goes straight to the handler of its scheme, here
        // fixture.browser.
        QVERIFY(!layer.run(layer.helper.openWithURL(QStringLiteral("example.com"), std::nullopt)));
        WAIT_FOR_RECORDS(1);
        const qint64 pid = m_tree.recordedProcesses().first();
        QCOMPARE(m_tree.argumentsOf(pid),
                 (QStringList{QStringLiteral("browser"), QStringLiteral("https://example.com")}));
        // The default handler gets a session of its own too, just like an application launched by
        // its entry.
        QCOMPARE(ProcFs::stat(pid)->session, pid);
    }

    void anApplicationThatIsNotRunningStartsOnceWithItsFiles() {
        const QString id = fixtureId("viewer");
        const QString entry = m_tree.writeApp(id, "@BIN@/recorder viewer %F");
        const QString a = m_tree.work(QStringLiteral("a.txt"));
        const QString b = m_tree.work(QStringLiteral("b c.txt"));
        for (const QString& path : {a, b}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        RealLayer layer;
        QVERIFY(!layer.run(layer.helper.open({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)},
                                             QUrl::fromLocalFile(entry))));
        WAIT_FOR_RECORDS(1);
        // One process with both files in the order given, and "b c.txt" still a single argument.
        QCOMPARE(m_tree.recordedArguments(),
                 (QList<QStringList>{{QStringLiteral("viewer"), a, b}}));
        // Exactly one pause was asked for, the one after the launch. It passes on the fake clock
        // and costs the test no real time.
        QCOMPARE(layer.clock.requestedSleeps(),
                 QList<std::chrono::nanoseconds>{WorkspaceHelper::pauseAfterLaunch});
    }

    void anUnreadableFileIsRefusedOutsideASandbox() {
        // Permissions do not stop root from reading, so the refusal could not happen.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        const QString entry = m_tree.writeApp(fixtureId("refused"), "@BIN@/recorder refused %F");
        QDir().mkpath(m_tree.work(QStringLiteral("Locked")));
        const QString locked = m_tree.work(QStringLiteral("Locked/secret.txt"));
        QFile file(locked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Just the right to write remains, so the file exists but cannot be read.
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
        RealLayer layer;
        const auto error =
            layer.run(layer.helper.open({QUrl::fromLocalFile(locked)}, QUrl::fromLocalFile(entry)));
        QVERIFY(error);
        QCOMPARE(error->kind(), WorkspaceError::Kind::fileAccessDenied);
        // The error names the folder that holds the file, not the file itself.
        QCOMPARE(error->url().fileName(), QStringLiteral("Locked"));
        QCOMPARE(layer.lines.lines.size(), 1);
        // Started as usual, handed nothing.
        WAIT_FOR_RECORDS(1);
        // A refused file does not stop the launch: the program runs, but %F has nothing to put in.
        QCOMPARE(m_tree.recordedArguments(), (QList<QStringList>{{QStringLiteral("refused")}}));
    }
};

int main(int argc, char* argv[]) {
    // A ready-made QTEST macro would create the application object without setting up the tree
    // first, and would not pass the tree's path to the test's constructor.
    return runOverFixtureTree<TestGioWorkspace>(argc, argv);
}

#include "tst_gioworkspace.moc"
