/*
 * Runs the `vantorelle` program as a separate process against a fixture tree and judges it by exit
 * code, by its two output streams and by the processes it leaves running. The desktop entries and
 * the default handlers are set up once, before the first test, and later tests lean on them. A
 * test typically creates an app set of its own through the command line, launches it, then polls
 * until the started programs have shown up, because they run on independently of the command.
 * Tests that add entries of their own rescan the applications before they create a set from them.
 */
#include "CommandTest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `vantorelle launch` end to end: the program itself, a fixture home, real
// test applications.
class TestLaunchCommand : public CommandTest {
    Q_OBJECT

public:
    using CommandTest::CommandTest;

private:
    using Result = ProgramResult;

private Q_SLOTS:
    // Qt Test calls this before the first test function, and a failure here keeps the others from
    // running. The process id in the entry ids sets this run's applications apart from those of
    // another run, which matters because a launch looks for applications that are already running.
    void initTestCase() {
        m_tree.installProgram(QStringLiteral("recorder"));
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        m_tree.writeEntry(
            QStringLiteral("cmd%1.viewer").arg(suffix),
            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=@BIN@/recorder viewer %F\n"
            "MimeType=text/plain;\n");
        // `%U` takes a list of URLs and `%F` above a list of files, so one process receives all
        // items of its kind.
        m_tree.writeEntry(
            QStringLiteral("cmd%1.links").arg(suffix),
            "[Desktop Entry]\nType=Application\nName=Links\nExec=@BIN@/recorder links %U\n"
            "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
        m_tree.writeEntry(
            QStringLiteral("cmd%1.plain").arg(suffix),
            "[Desktop Entry]\nType=Application\nName=Plain\nExec=@BIN@/recorder plain\n");
        // Advertises links, but its Exec line has room for files only.
        m_tree.writeEntry(QStringLiteral("cmd%1.nolinks").arg(suffix),
                          "[Desktop Entry]\nType=Application\nName=No Links\n"
                          "Exec=@BIN@/recorder nolinks %F\n"
                          "MimeType=x-scheme-handler/https;text/plain;\n");
        // This id has no process id in it: mimeapps.list is copied as a fixed file and could not
        // name an id that changes with each run.
        m_tree.writeEntry(QStringLiteral("fixture.browser"),
                          "[Desktop Entry]\nType=Application\nName=Browser\n"
                          "Exec=@BIN@/recorder browser %u\nMimeType=x-scheme-handler/https;\n");
        // QFile::copy never overwrites, so this also fails if the tree already has such a file.
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/mimeapps.list"),
                            m_tree.root() + QStringLiteral("/config/mimeapps.list")));
        // Comes after all the entries are written, so that the catalogue the later commands work
        // from includes them.
        QCOMPARE(vantorelle({QStringLiteral("apps"), QStringLiteral("--rescan")}).exitCode, 0);
    }

    void launchesTheSetAndReportsWhatFailed() {
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        const QString viewer = QStringLiteral("cmd%1.viewer").arg(suffix);
        const QString links = QStringLiteral("cmd%1.links").arg(suffix);
        const QString missing = QStringLiteral("cmd%1.missing").arg(suffix);
        // Quotes, a semicolon, spaces and a command substitution in one name: it has to arrive as
        // a single unchanged argument, which the comparison of recorded arguments below would
        // disprove if a shell had split or expanded it.
        const QString file = m_tree.work(QStringLiteral("report \"final\"; $(rm -rf x).txt"));
        const QString gone = m_tree.work("gone.txt");
        // Opening for writing creates the empty file, and the temporary QFile closes it again at
        // the end of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        QFile(gone).open(QIODevice::WriteOnly);
        // No entry was ever written for `missing`, yet creating the set succeeds; its absence is
        // reported only at launch.
        QCOMPARE(vantorelle({"create", "Work Apps", viewer, missing, links}).exitCode, 0);
        // The output is compared as a whole below, so the sequence has to be fixed: Viewer before
        // Links, as they were given to `create`.
        QCOMPARE(vantorelle({"order", "Work Apps", "manual"}).exitCode, 0);
        const Result configured =
            vantorelle({"configure", "Work Apps", viewer, "--files", file, gone});
        QVERIFY2(configured.exitCode == 0, qPrintable(configured.err));
        QCOMPARE(vantorelle({"configure", "Work Apps", links, "--links", "example.org",
                             "https://example.net/x"})
                     .exitCode,
                 0);
        QVERIFY(QFile::remove(gone)); // gone by the time the set is launched

        const Result result = vantorelle({QStringLiteral("launch"), QStringLiteral("Work Apps")});

        // The exit code is 1 although two applications start: a partial failure still shows in the
        // status.
        QCOMPARE(result.exitCode, 1);
        // The file that is gone is named, and costs the launch nothing else.
        QCOMPARE(result.out, QStringLiteral("Launching Viewer\nWarning: \"Work Apps\": the file %1 "
                                            "configured for %2 no longer exists; launching "
                                            "without it\nLaunching Links\n")
                                 .arg(gone, viewer));
        // The missing application is reported on the error stream, while the warning about the
        // missing file belongs to the normal output checked above.
        QCOMPARE(result.err.trimmed(), missing + QStringLiteral(" is not installed"));
        // Each started once with its items; they outlive the command.
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 2, 10000);
        // The expected list is in alphabetical order of the first argument, not in launch order,
        // which is why links precedes viewer. The viewer gets one file only, since the one removed
        // was dropped.
        QCOMPARE(
            m_tree.recordedArguments(),
            (QList<QStringList>{{QStringLiteral("links"), QStringLiteral("https://example.org"),
                                 QStringLiteral("https://example.net/x")},
                                {QStringLiteral("viewer"), file}}));
        for (qint64 pid : m_tree.recordedProcesses())
            QVERIFY(ProcFs::isLive(pid));
    }

    void anApplicationThatRunsIsNotStartedAgain() {
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        const QString plain = QStringLiteral("cmd%1.plain").arg(suffix);
        QCOMPARE(vantorelle({"create", "Plain", plain}).exitCode, 0);
        Result result = vantorelle({QStringLiteral("launch"), QStringLiteral("Plain")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("Launching Plain\n"));
        // The second launch has to wait for this record; before it, the first process might not
        // yet be there to be found.
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);

        // A second run finds it through its environment and leaves it be.
        result = vantorelle({QStringLiteral("launch"), QStringLiteral("Plain")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(m_tree.recordedProcesses().size(), 1);
    }

    // Qt Test runs the function of the same name without `_data` once for each row, here once per
    // subcommand.
    void linksOfAnEntryThatTakesNoneGoToTheirDefaultHandler_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("launch") << "launch";
        QTest::newRow("test") << "test";
    }

    // `launch` and `test` agree: the application starts without the link,
    // which the default browser opens.
    void linksOfAnEntryThatTakesNoneGoToTheirDefaultHandler() {
        QFETCH(QString, command);
        const QString app = QStringLiteral("cmd%1.nolinks").arg(QCoreApplication::applicationPid());
        // Gives each row a set of its own, "Links launch" and "Links test".
        const QString set = QStringLiteral("Links ") + command;
        QCOMPARE(vantorelle({"create", set, app}).exitCode, 0);
        const Result configured = vantorelle({"configure", set, app, "--links", "example.org"});
        // Configuring links for an application that cannot take them succeeds, with a warning on
        // the error stream only.
        QCOMPARE(configured.exitCode, 0);
        QCOMPARE(configured.err.trimmed(),
                 QStringLiteral("vantorelle: warning: ") + app +
                     QStringLiteral(" cannot take links itself; they will open with the "
                                    "default handler for their scheme"));

        // `test` names one application of the set, while `launch` takes the set alone; with a
        // single application in it, both should have the same effect.
        const Result result =
            command == u"launch" ? vantorelle({"launch", set}) : vantorelle({"test", set, app});

        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(app + QStringLiteral(" cannot take links itself; opening "
                                                          "https://example.org with its default "
                                                          "handler\n")),
                 qPrintable(result.out));
        // Two processes for one application: the application itself, without arguments, and the
        // browser that receives its link.
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 2, 10000);
        QCOMPARE(
            m_tree.recordedArguments(),
            (QList<QStringList>{{QStringLiteral("browser"), QStringLiteral("https://example.org")},
                                {QStringLiteral("nolinks")}}));
    }

    // Processes of this user whose command line is exactly `commandLine`.
    static QList<qint64> processesRunning(const QStringList& commandLine) {
        QList<qint64> pids;
        // The whole argument list has to match, program path included, so `browser 300` and
        // `browser 301` count as different. A process may end after the ids were listed, hence the
        // check that it is live.
        for (qint64 pid : ProcFs::processIds()) {
            if (ProcFs::isLive(pid) && ProcFs::commandLine(pid) == commandLine)
                pids.append(pid);
        }
        return pids;
    }

    void anotherEntrysProcessIsNotTheApplication() {
        // Two entries of one program, as browser profiles and web applications are made.
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        // The run's own name for the copied program keeps unrelated `sleep` processes out of the
        // command line matches below.
        const QString browser = m_tree.bin(QStringLiteral("browser") + suffix);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), browser));
        const QString plain = QStringLiteral("cmd%1.browser").arg(suffix);
        const QString mail = QStringLiteral("cmd%1.browser-mailapp").arg(suffix);
        // The arguments are seconds to sleep: long enough to outlast the 10 second waits, and
        // different so that the two entries can be told apart by command line.
        m_tree.writeApp(plain, QFile::encodeName(browser) + " 300");
        m_tree.writeApp(mail, QFile::encodeName(browser) + " 301");
        QCOMPARE(vantorelle({QStringLiteral("apps"), QStringLiteral("--rescan")}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Browser", plain}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Mail", mail}).exitCode, 0);

        QCOMPARE(vantorelle({QStringLiteral("launch"), QStringLiteral("Browser")}).exitCode, 0);
        // The first process has to be running before Mail is launched, or the test would not show
        // that a process of the same program is passed over.
        QTRY_COMPARE_WITH_TIMEOUT(processesRunning({browser, "300"}).size(), 1, 10000);
        const Result result = vantorelle({QStringLiteral("launch"), QStringLiteral("Mail")});

        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("Launching %1\n").arg(mail));
        QTRY_COMPARE_WITH_TIMEOUT(processesRunning({browser, "301"}).size(), 1, 10000);
        // Launching Mail neither replaced nor doubled the process of the other entry.
        QCOMPARE(processesRunning({browser, "300"}).size(), 1);
        for (const char* argument : {"300", "301"}) {
            for (qint64 pid : processesRunning({browser, QString::fromLatin1(argument)}))
                ::kill(pid_t(pid), SIGTERM);
        }
    }

    // The environment with a runtime folder of the tree's own, of this mode.
    QProcessEnvironment withRuntimeFolder(QFile::Permissions mode) {
        const QString folder = m_tree.root() + QStringLiteral("/run");
        QDir().mkpath(folder);
        // Set on each call, because mkpath leaves the mode of an existing folder alone and a test
        // may ask for a different mode than the one before it.
        QFile::setPermissions(folder, mode);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        return env;
    }

    // Launches of one set at once, each a process of its own: the
    // application that stays running is started once, the others find it.
    void parallelLaunchesStartAnApplicationOnce() {
        m_tree.installProgram(QStringLiteral("resident"));
        const QString stay = QStringLiteral("cmd%1.stay").arg(QCoreApplication::applicationPid());
        m_tree.writeApp(stay, "@BIN@/resident stay");
        QCOMPARE(vantorelle({QStringLiteral("apps"), QStringLiteral("--rescan")}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Stay", stay}).exitCode, 0);
        // Access for the owner only makes the folder private, so the launches can use their locks.
        const QProcessEnvironment env =
            withRuntimeFolder(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Held by pointer because a QProcess can be neither copied nor moved, which a growing
        // vector would require.
        std::vector<std::unique_ptr<QProcess>> launches;
        for (int i = 0; i < 5; ++i) {
            auto& launch = launches.emplace_back(std::make_unique<QProcess>());
            launch->setProcessEnvironment(env);
            // start() does not wait for the program to finish, so the five launches overlap;
            // waiting begins only in the next loop.
            launch->start(QStringLiteral(VANTORELLE_BINARY), {"launch", "Stay"});
        }
        for (const auto& launch : launches) {
            QVERIFY(launch->waitForFinished(60000));
            QCOMPARE(launch->exitCode(), 0);
            // All five print the same line and exit with 0, so the output cannot tell which one
            // started the application. The process count below does that.
            QCOMPARE(launch->readAllStandardOutput(),
                     QByteArray("Launching " + stay.toUtf8() + '\n'));
        }

        // Each start has run the script by the time its command ends.
        const QStringList started{QStringLiteral("/bin/sh"),
                                  m_tree.bin({}) + QStringLiteral("/resident"),
                                  QStringLiteral("stay")};
        // The script runs as an argument of its interpreter, so its command line is `/bin/sh`, the
        // script's path and `stay`. A second start would make the count 2.
        QCOMPARE(processesRunning(started).size(), 1);
        m_tree.endAll(processesRunning(started));
    }

    // Without a private runtime folder there are no launch locks, and
    // launching works as before.
    void withoutARuntimeFolderLaunchingGoesOnUnlocked() {
        const QString plain = QStringLiteral("cmd%1.plain").arg(QCoreApplication::applicationPid());
        QCOMPARE(vantorelle({"create", "Unlocked", plain}).exitCode, 0);
        // Mode 0705: other users may read and enter the folder, though not write to it, and that
        // already rules out the locks.
        const QProcessEnvironment env =
            withRuntimeFolder(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther | QFile::ExeOther);

        // The reason for going unlocked is looked for on the error stream of a verbose run; the
        // normal output has to stay the plain launch line.
        const Result result = vantorelle({"--verbose", "launch", "Unlocked"}, env);

        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("Launching Plain\n"));
        QVERIFY2(result.err.contains(QStringLiteral("Launching without launch locks: the runtime "
                                                    "folder %1/run is open to other users")
                                         .arg(m_tree.root())),
                 qPrintable(result.err));
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);
    }

    void aLaunchRecordInheritedFromAParentIsNotTheApplication() {
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        const QString zoom = QStringLiteral("cmd%1.zoom").arg(suffix);
        const QString entry = m_tree.writeApp(zoom, "@BIN@/recorder zoom");
        QCOMPARE(vantorelle({QStringLiteral("apps"), QStringLiteral("--rescan")}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Meetings", zoom}).exitCode, 0);
        // A child of some launched application: it carries GIO's record of
        // that launch, which names its parent's process, not this one.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"), entry);
        // The entry path matches the application, but the recorded process id is 1 and not the
        // child's own. A launch that compared the path alone would take this `sleep` for the
        // application and start nothing.
        env.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE_PID"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("120")});
        QVERIFY(child.waitForStarted());

        const Result result = vantorelle({QStringLiteral("launch"), QStringLiteral("Meetings")});

        QCOMPARE(result.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);
        // The recorded process is the entry's own program, so the launch was not satisfied by the
        // child.
        QCOMPARE(m_tree.argumentsOf(m_tree.recordedProcesses().first()),
                 QStringList{QStringLiteral("zoom")});
        child.kill();
        child.waitForFinished();
    }

    // The name shown is the entry's own, as the launch finds it: not what the
    // cached catalogue recorded before the entry changed.
    void theNameShownIsTheEntrysOwn() {
        const QString app = QStringLiteral("cmd%1.renamed").arg(QCoreApplication::applicationPid());
        m_tree.writeApp(app, "@BIN@/recorder renamed");
        QCOMPARE(vantorelle({QStringLiteral("apps"), QStringLiteral("--rescan")}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Renamed", app}).exitCode, 0);
        // Same id, new name, and deliberately no rescan afterwards: the catalogue still dates from
        // the old entry, so only reading the entry itself can yield "Renamed Viewer".
        m_tree.writeEntry(app, "[Desktop Entry]\nType=Application\nName=Renamed Viewer\n"
                               "Exec=@BIN@/recorder renamed\n");

        const Result result = vantorelle({QStringLiteral("launch"), QStringLiteral("Renamed")});

        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("Launching Renamed Viewer\n"));
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);
    }

    void anUnknownSetIsAnError() {
        const Result result = vantorelle({QStringLiteral("launch"), QStringLiteral("No Such Set")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err.trimmed(), QStringLiteral("App set not found"));
        // The error goes to the error stream alone, and no "Launching" line may appear.
        QVERIFY(result.out.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    return runOverFixtureTree<TestLaunchCommand>(argc, argv);
}

#include "tst_launchcommand.moc"
