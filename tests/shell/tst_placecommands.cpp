/*
 * Runs the built program's place, menu, launch and capture subcommands and checks what they store,
 * print and refuse. Before each test, init makes a new temporary home with one set, "Desk", of two
 * applications. Each step is a separate process, so one step reaches the next only through what is
 * saved in that home. The tests read the result back with `list --json` and compare it with an
 * expected object or with the text from before the change, along with exit codes and error output.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// `vantorelle place` over a settings folder of its own, read back as stored.
class TestPlaceCommands : public QObject {
    Q_OBJECT

private:
    // Replaced by init before each test, which also removes the folder of the test before.
    std::unique_ptr<QTemporaryDir> m_home;

    ProgramResult run(const QStringList& args) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(m_home->path()),
                          m_home->path());
    }
    // A missing file reads as empty, so a contains() check on a menu entry fails when the entry
    // was not written.
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Takes the first set listed, which is "Desk" in the tests that call it. If the list cannot be
    // parsed or is empty, the result is an empty object.
    QJsonObject storedSet() {
        const ProgramResult listed = run({"list", "--json"});
        return QJsonDocument::fromJson(listed.out.toUtf8()).array().first().toObject();
    }

private Q_SLOTS:
    // The applications folder is left empty: neither identifier belongs to an installed
    // application. Sets and placements are accepted all the same, and the launch test depends on
    // the applications being absent.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QDir(m_home->path()).mkpath("data/applications");
        QCOMPARE(run({"create", "Desk", "org.editor", "org.browser"}).exitCode, 0);
    }

    // placement is the whole stored object. A key that was not asked for, such as a workspace for
    // a plain half, makes the comparison fail.
    void placementsAreStoredAsAsked_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QJsonObject>("placement");
        QTest::newRow("workspace") << QStringList{"--workspace", "2"}
                                   << QJsonObject{{"bundleId", "org.editor"}, {"workspace", 2}};
        QTest::newRow("maximised on the current one")
            << QStringList{"--workspace", "current", "--maximised"}
            << QJsonObject{
                   {"bundleId", "org.editor"}, {"workspace", "current"}, {"place", "maximised"}};
        // The text splits at the @: "-20,40,800,600" becomes the rect array and "HDMI-1" the
        // monitor. A negative X is valid here, while the refused rows show that a width of 0 is
        // not.
        QTest::newRow("a rect on a monitor")
            << QStringList{"--workspace", "3", "--rect", "-20,40,800,600@HDMI-1"}
            << QJsonObject{{"bundleId", "org.editor"},
                           {"workspace", 3},
                           {"place", "rect"},
                           {"rect", QJsonArray{-20, 40, 800, 600}},
                           {"monitor", "HDMI-1"}};
        QTest::newRow("a half, any workspace")
            << QStringList{"--left-half"}
            << QJsonObject{{"bundleId", "org.editor"}, {"place", "leftHalf"}};
    }
    void placementsAreStoredAsAsked() {
        QFETCH(QStringList, options);
        QFETCH(QJsonObject, placement);
        const ProgramResult placed = run(QStringList{"place", "Desk", "org.editor"} + options);
        QCOMPARE(placed.err, QString());
        QCOMPARE(placed.exitCode, 0);
        const QJsonObject arrangement = storedSet().value("arrangement").toObject();
        // Comparing the full array also shows that the other member, org.browser, got no
        // placement.
        QCOMPARE(arrangement.value("placements").toArray(), QJsonArray{placement});
        // Placing again replaces it.
        QCOMPARE(run({"place", "Desk", "org.editor", "--workspace", "4"}).exitCode, 0);
        // After the rect row, place, rect and monitor have to be gone: the second call replaces
        // the placement and does not merge into it.
        QCOMPARE(storedSet().value("arrangement").toObject().value("placements").toArray(),
                 (QJsonArray{QJsonObject{{"bundleId", "org.editor"}, {"workspace", 4}}}));
    }

    // The complete JSON text is compared, so clearing may leave no trace of the placement behind.
    void clearingLeavesTheSetAsItWas() {
        const QString before = run({"list", "--json"}).out;
        QCOMPARE(run({"place", "Desk", "org.browser", "--workspace", "2"}).exitCode, 0);
        // Shows that the placement was stored at all. Otherwise the last comparison would also
        // hold if neither command did anything.
        QVERIFY(run({"list", "--json"}).out != before);
        QCOMPARE(run({"place", "Desk", "org.browser", "--clear"}).exitCode, 0);
        QCOMPARE(run({"list", "--json"}).out, before);
    }

    // The set's entry in the desktop's menu follows the set: written, renamed, removed.
    void theMenuEntryFollowsTheSet() {
        const QString before = run({"list", "--json"}).out;
        const QString id = storedSet().value("id").toString();
        // The file name uses the identifier in lower case, while the Exec line below carries it as
        // stored.
        const QString entry = m_home->filePath("data/applications/com.trovendale.Vantorelle.set-" +
                                               id.toLower() + ".desktop");
        QCOMPARE(run({"menu", "Desk", "on"}).exitCode, 0);
        QVERIFY(storedSet().value("arrangement").toObject().value("inApplicationsMenu").toBool());
        // The line breaks on both sides make this match a whole line, so a longer name that starts
        // with "Desk" would not pass.
        QVERIFY(contentOf(entry).contains("\nName=Desk\n"));
        QVERIFY(contentOf(entry).contains("\nExec=vantorelle launch --id " + id.toUtf8() + "\n"));
        // The same path is read again after the rename: the file is named by the set's identifier,
        // so it stays while its Name line changes.
        QCOMPARE(run({"rename", "Desk", "Office"}).exitCode, 0);
        QVERIFY(contentOf(entry).contains("\nName=Office\n"));
        // Never an application of the catalogue.
        QVERIFY(!run({"apps", "--rescan"}).out.contains("com.trovendale.Vantorelle.set-"));
        QCOMPARE(run({"menu", "Office", "off"}).exitCode, 0);
        QVERIFY(!QFile::exists(entry));
        // The old name is restored so that the JSON can be compared with the text from the start.
        // With the menu off, no sign of it may remain in the set.
        QCOMPARE(run({"rename", "Office", "Desk"}).exitCode, 0);
        QCOMPARE(run({"list", "--json"}).out, before);
        // Switched on once more, so that delete has an entry to take away.
        QCOMPARE(run({"menu", "Desk", "on"}).exitCode, 0);
        QCOMPARE(run({"delete", "Desk"}).exitCode, 0);
        QVERIFY(!QFile::exists(entry));
    }

    void launchTakesTheSetsId() {
        const QString id = storedSet().value("id").toString();
        // A well-formed identifier that no set has gives the same message as an unknown name. The
        // malformed one below also exits with 1, not with the usage code 2.
        const ProgramResult unknown = run({"launch", "--id", QUuid::createUuid().toString()});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY2(unknown.err.startsWith("App set not found"), qPrintable(unknown.err));
        QCOMPARE(run({"launch", "--id", "not-a-uuid"}).exitCode, 1);
        // The set is found; its applications are not installed here.
        const ProgramResult found = run({"launch", "--id", id.toLower()});
        QVERIFY2(!found.err.contains("App set not found") && found.err.contains("org.editor"),
                 qPrintable(found.err));
    }

    // A desktop that shows this program no windows (a Wayland session
    // without a window list): capture takes the applications that run, by
    // their firm signs, without places, and says so.
    void captureWithoutWindowsTakesTheRunningApplications() {
        // The test's process ID is part of the identifier, so two runs at the same time do not
        // capture each other's application.
        const QString id =
            QStringLiteral("org.example.captured%1").arg(QCoreApplication::applicationPid());
        const QString entry = m_home->filePath("data/applications/" + id + ".desktop");
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Captured\nExec=true\n");
        file.close();
        // Launched as GIO launches: its entry and its own process ID in its environment.
        QProcess running;
        // In the shell, $$ is its own process ID, and exec keeps that ID. The sleep process
        // therefore carries an environment that names itself, not a parent.
        running.start(QStringLiteral("/bin/sh"),
                      {"-c",
                       "export GIO_LAUNCHED_DESKTOP_FILE=\"$1\" GIO_LAUNCHED_DESKTOP_FILE_PID=$$; "
                       "exec sleep 60",
                       "sh", entry});
        QVERIFY(running.waitForStarted());
        // waitForStarted only covers the shell. The exported variables appear in the process's
        // environment once exec has replaced it, so the test waits until the executable is sleep.
        QTRY_VERIFY(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(running.processId()))
                        .endsWith(QLatin1String("/sleep")));

        // Removing DISPLAY keeps the program from falling back to an X server that may be running
        // where the test runs.
        QProcessEnvironment wayland = homeEnvironment(m_home->path());
        wayland.remove(QStringLiteral("DISPLAY"));
        wayland.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-none"));
        const ProgramResult captured = runProgram(QStringLiteral(VANTORELLE_BINARY),
                                                  {"capture", "Running"}, wayland, m_home->path());
        running.kill();
        running.waitForFinished();
        QCOMPARE(captured.exitCode, 0);
        QCOMPARE(captured.out, id + "\n");
        QVERIFY2(captured.err.contains("without places"), qPrintable(captured.err));
        const QJsonArray sets =
            QJsonDocument::fromJson(run({"list", "--json"}).out.toUtf8()).array();
        // "Desk" from init comes first and the captured set is added after it, hence index 1
        // below.
        QCOMPARE(sets.size(), 2);
        const QJsonObject set = sets.at(1).toObject();
        QCOMPARE(set.value("name").toString(), QStringLiteral("Running"));
        QCOMPARE(set.value("applications").toArray(), QJsonArray{id});
        QVERIFY(!set.contains("arrangement"));
    }

    // Exit code 2 marks a request that is wrong in itself, 1 a proper request for a set or member
    // that is not there.
    void badRequestsAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // With an empty message startsWith() always holds, so this row checks just the exit code
        // and the unchanged sets.
        QTest::newRow("nothing asked") << QStringList{"Desk", "org.editor"} << 2 << "";
        QTest::newRow("workspace 0") << QStringList{"Desk", "org.editor", "--workspace", "0"} << 2
                                     << "vantorelle: workspaces are numbered from 1, not \"0\"";
        QTest::newRow("two places")
            << QStringList{"Desk", "org.editor", "--maximised", "--left-half"} << 2
            << "vantorelle: give one place: --maximised, --left-half, --right-half or --rect";
        QTest::newRow("a bad rect")
            << QStringList{"Desk", "org.editor", "--rect", "1,2,3"} << 2
            << "vantorelle: --rect takes X,Y,WIDTH,HEIGHT[@MONITOR], not \"1,2,3\"";
        // "1,2,0,3" has the four numbers that "1,2,3" lacks, so it gets past the form and fails on
        // the width of 0.
        QTest::newRow("an empty rect")
            << QStringList{"Desk", "org.editor", "--rect", "1,2,0,3"} << 2
            << "vantorelle: --rect needs a width and a height above 0";
        QTest::newRow("not a member") << QStringList{"Desk", "org.other", "--workspace", "2"} << 1
                                      << "vantorelle: org.other is not in Desk";
        QTest::newRow("no such set") << QStringList{"Elsewhere", "org.editor", "--workspace", "2"}
                                     << 1 << "App set not found";
    }
    void badRequestsAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString before = run({"list", "--json"}).out;
        const ProgramResult result = run(QStringList{"place"} + args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        QCOMPARE(run({"list", "--json"}).out, before);
    }
};

QTEST_GUILESS_MAIN(TestPlaceCommands)
#include "tst_placecommands.moc"
