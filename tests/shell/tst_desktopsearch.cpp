// The sets in the desktop's search, for real: a search on a private session
// bus starts `vantorelle --background` through the program's D-Bus service
// file, and gdbus asks it as GNOME Shell and KRunner do. It launches sets
// without showing its window, and shows the window only when asked to.
#include "PrivateBus.h"
#include "ProgramRun.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
const QString program = QStringLiteral(VANTORELLE_BINARY);
const QString busName = QStringLiteral("com.trovendale.Vantorelle");
const QString providerPath = QStringLiteral("/com/trovendale/Vantorelle/SearchProvider");
const QString runnerPath = QStringLiteral("/com/trovendale/Vantorelle/Runner");
const QString shown = QStringLiteral("Bringing the window forward");

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The quoted strings of gdbus's printed reply, in order.
QStringList quoted(const QString& reply) {
    static const QRegularExpression string(QStringLiteral("'([^']*)'"));
    QStringList strings;
    for (const QRegularExpressionMatch& match : string.globalMatch(reply))
        strings.append(match.captured(1));
    return strings;
}
} // namespace

class TestDesktopSearch : public QObject {
    Q_OBJECT

    // A user with three sets of one application that records each launch,
    // and the program's D-Bus service file as installed, naming this build.
    struct Home {
        QTemporaryDir dir;
        QProcessEnvironment environment = homeEnvironment(dir.path());

        Home() {
            QVERIFY(writeFile(dir.filePath("data/applications/org.example.Marker.desktop"),
                              "[Desktop Entry]\nType=Application\nName=Marker\n"
                              "Icon=accessories-text-editor\nExec=" FIXTURES_DIR "/marker %U\n"));
            QByteArray service =
                contentOf(SOURCE_DIR "/data/dbus-1/services/com.trovendale.Vantorelle.service.in");
            QVERIFY(service.contains("@CMAKE_INSTALL_FULL_BINDIR@/vantorelle "));
            service.replace("@CMAKE_INSTALL_FULL_BINDIR@/vantorelle", program.toUtf8());
            QVERIFY(writeFile(
                dir.filePath("data/dbus-1/services/com.trovendale.Vantorelle.service"), service));
            QDir(dir.path()).mkpath("run");
            QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
            environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
            environment.insert("VANTORELLE_MARKER", marker());
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("QT_LOGGING_RULES", "com.trovendale.*=true");
            environment.remove("DBUS_SESSION_BUS_ADDRESS");
            environment.remove("XDG_ACTIVATION_TOKEN");
            environment.remove("DESKTOP_STARTUP_ID");
            // A desktop in use: the catalogue is cached (create does not scan).
            QCOMPARE(run({"apps"}).exitCode, 0);
            for (const char* name : {"Work Apps", "Homework", "Play"})
                QCOMPARE(run({"create", name, "org.example.Marker"}).exitCode, 0);
            // The catalogue cached, as a user's is: results show the applications' icons
            // from the window's first answer on, not only after its own scan.
            QCOMPARE(run({"apps"}).exitCode, 0);
        }
        QString marker() const { return dir.filePath("marker"); }
        QString log() const { return dir.filePath("bus.log"); }
        ProgramResult run(const QStringList& args) const {
            return runProgram(program, args, environment, dir.path());
        }
    };

    Home* m_home = nullptr;
    PrivateBus* m_bus = nullptr;

    // A gdbus call to the program's name, as the desktop makes it.
    ProgramResult call(const QString& path, const QString& method, const QStringList& arguments) {
        QProcessEnvironment environment = m_home->environment;
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus->address());
        return runProgram("gdbus",
                          QStringList{"call", "--session", "--dest", busName, "--object-path", path,
                                      "--method", method} +
                              arguments,
                          environment);
    }
    ProgramResult shell(const QString& method, const QStringList& arguments) {
        return call(providerPath, "org.gnome.Shell.SearchProvider2." + method, arguments);
    }
    ProgramResult krunner(const QString& method, const QStringList& arguments) {
        return call(runnerPath, "org.kde.krunner1." + method, arguments);
    }
    QString log() const { return QString::fromUtf8(contentOf(m_home->log())); }
    int launches() const { return int(contentOf(m_home->marker()).count("launched")); }

private Q_SLOTS:
    void init() {
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus (libglib2.0-bin) is needed");
        m_home = new Home;
        m_bus = new PrivateBus;
        // The bus starts the program with its own environment: that of the user.
        QCOMPARE(m_bus->start(m_home->environment, m_home->log()), QString());
    }

    void cleanup() {
        // Ending the bus ends the program, which loses its connection.
        if (m_bus) {
            QDBusConnection connection = m_bus->connect("cleanup");
            const uint pid = connection.interface()->servicePid(busName).value();
            if (pid > 0)
                ::kill(pid_t(pid), SIGTERM);
        }
        delete m_bus;
        delete m_home;
        m_bus = nullptr;
        m_home = nullptr;
    }

    // The first search starts the program in the background; the shell's
    // questions are answered from the sets as stored, and choosing a result
    // launches the set without showing a window.
    void theShellStartsItAndLaunchesASet() {
        const ProgramResult initial = shell("GetInitialResultSet", {"['WORK']"});
        QCOMPARE(initial.exitCode, 0);
        const QStringList ids = quoted(initial.out);
        QCOMPARE(ids.size(), 2);
        QDBusConnection connection = m_bus->connect("test");
        const uint pid = connection.interface()->servicePid(busName).value();
        QVERIFY(pid > 0);
        QVERIFY(contentOf(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains("--background"));

        const ProgramResult metas = shell("GetResultMetas", {"['" + ids.join("', '") + "']"});
        QCOMPARE(metas.exitCode, 0);
        QVERIFY2(metas.out.contains("'name': <'Work Apps'>"), qPrintable(metas.out));
        QVERIFY(metas.out.indexOf("'Work Apps'") < metas.out.indexOf("'Homework'"));
        QVERIFY(metas.out.contains("'description': <'1 application'>"));
        QVERIFY(metas.out.contains("'icon': <('themed', <['accessories-text-editor']>)>"));
        const ProgramResult narrower =
            shell("GetSubsearchResultSet", {"['" + ids.join("', '") + "']", "['work', 'app']"});
        QCOMPARE(quoted(narrower.out), QStringList({ids.first()}));

        QCOMPARE(shell("ActivateResult", {ids.first(), "['work']", "0"}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(launches(), 1, 20000);
        QVERIFY2(log().contains("The desktop's search launches the set " + ids.first()),
                 qPrintable(log()));
        QVERIFY(!log().contains(shown));

        // A set stored by the command line meanwhile is found at once.
        QCOMPARE(m_home->run({"create", "Workbench", "org.example.Marker"}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(quoted(shell("GetInitialResultSet", {"['work']"}).out).size(), 3,
                                  20000);

        // The program's icon in the overview: the window, with the best fit selected.
        const QString play = quoted(shell("GetInitialResultSet", {"['play']"}).out).value(0);
        QCOMPARE(shell("LaunchSearch", {"['play']", "0"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(shown), 20000);
        QVERIFY2(log().contains("shows the window with the set " + play), qPrintable(log()));
        QCOMPARE(connection.interface()->servicePid(busName).value(), pid);
    }

    // KRunner, with the program not running yet: the same matches, and the
    // same launch.
    void kRunnerStartsItAndLaunchesASet() {
        const ProgramResult match = krunner("Match", {"play"});
        QCOMPARE(match.exitCode, 0);
        QVERIFY2(match.out.contains("'Play', 'accessories-text-editor', 100, 1.0, "),
                 qPrintable(match.out));
        QVERIFY(match.out.contains("'subtext': <'1 application'>"));
        const QString id = quoted(match.out).first();
        QCOMPARE(krunner("Run", {id, ""}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(launches(), 1, 20000);
        QVERIFY(!log().contains(shown));
        QCOMPARE(krunner("Run", {id, "show"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(shown), 20000);
        QCOMPARE(launches(), 1);
    }

    // On a French desktop (LANGUAGE empty, no locale generated for it) the
    // results count in French, where none and one are singular; the command
    // line stays English, as scripts read it.
    void aFrenchDesktopCountsInFrench() {
        cleanup();
        m_home = new Home;
        m_home->environment.insert("LANG", "fr_FR.UTF-8");
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            m_home->environment.remove(name);
        QCOMPARE(m_home->run({"add", "Work Apps", "org.example.Other"}).exitCode, 0);
        QCOMPARE(m_home->run({"remove", "Play", "org.example.Marker"}).exitCode, 0);
        const ProgramResult duplicate = m_home->run({"create", "Play", "org.example.Marker"});
        QVERIFY2(duplicate.err.contains("An app set named \"Play\" already exists"),
                 qPrintable(duplicate.err));
        QVERIFY(m_home->run({"--help"}).out.startsWith("Usage: vantorelle"));
        m_bus = new PrivateBus;
        QCOMPARE(m_bus->start(m_home->environment, m_home->log()), QString());

        const QStringList ids = quoted(shell("GetInitialResultSet", {"['work']"}).out) +
                                quoted(shell("GetInitialResultSet", {"['play']"}).out);
        QCOMPARE(ids.size(), 3);
        const ProgramResult metas = shell("GetResultMetas", {"['" + ids.join("', '") + "']"});
        QVERIFY2(metas.out.contains("'description': <'2 applications'>"), qPrintable(metas.out));
        QVERIFY(metas.out.contains("'description': <'1 application'>"));
        QVERIFY(metas.out.contains("'description': <'0 application'>"));
    }
};

QTEST_GUILESS_MAIN(TestDesktopSearch)
#include "tst_desktopsearch.moc"
