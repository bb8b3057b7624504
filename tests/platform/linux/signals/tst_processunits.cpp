/*
 * Checks how a process is traced back to its application from the systemd unit in its cgroup path,
 * the environment GIO leaves it, the record of launched process IDs and the Flatpak info file
 * under its root. The tests of unit names work on plain strings, while the others write a small
 * /proc tree into a temporary folder and hand its path to the readers. That folder is shared by
 * the whole run and is not emptied between tests, so each test uses process IDs that no other test
 * uses.
 */
#include "platform/linux/processes/ProcessApplicationNames.h"
#include "platform/linux/processes/ProcessTable.h"
#include "platform/linux/signals/FlatpakInstances.h"
#include "platform/linux/signals/SystemdAppProcesses.h"
#include "platform/linux/signals/SystemdUnitNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Telling an application's processes by their systemd unit and their Flatpak
// sandbox, on a /proc tree of the test's own.
class TestProcessUnits : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so a later ProcessTable::read also meets the processes of
    // earlier tests. Look processes up by ID and do not count them.
    QTemporaryDir m_proc;

    // The name may hold a folder, as in "root/.flatpak-info", so the parent folder is derived from
    // the full path and not from the process ID. A failed QVERIFY returns from this helper alone:
    // the test is marked as failed, but its caller runs on.
    void writeProcessFile(qint64 pid, const QString& name, const QByteArray& content) {
        const QString path = m_proc.filePath(QString::number(pid) + QLatin1Char('/') + name);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void addProcess(qint64 pid, const QByteArray& cgroupPath) {
        // The name holds blanks and nested parentheses, so a reader that splits at blanks or stops
        // at the first closing parenthesis takes the wrong fields. The name ends at the last
        // closing parenthesis.
        writeProcessFile(pid, QStringLiteral("stat"),
                         QByteArray::number(pid) + " (some (odd) name) S 1 1 1 0");
        // The form of the unified cgroup hierarchy: ID 0, an empty controller list, then the path.
        writeProcessFile(pid, QStringLiteral("cgroup"), "0::" + cgroupPath + "\n");
    }

private Q_SLOTS:
    void escapesAsSystemdEscapeDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("reverse DNS") << "org.gnome.TextEditor"
                                     << "org.gnome.TextEditor";
        QTest::newRow("dash") << "firefox-esr"
                              << "firefox\\x2desr";
        // A dot is escaped at the start alone; the dots inside "org.gnome.TextEditor" above stay.
        QTest::newRow("leading dot") << ".hidden"
                                     << "\\x2ehidden";
        // A slash becomes a plain dash, while a real dash becomes \x2d, so the two stay distinct
        // in the escaped text.
        QTest::newRow("slash and blank") << "a/b c"
                                         << "a-b\\x20c";
        QTest::newRow("colon and underscore") << "x:y_z"
                                              << "x:y_z";
        // Escaping works on UTF-8 bytes, not on characters: the one letter é is C3 A9 and gives
        // two escapes.
        QTest::newRow("non-ASCII bytes") << QStringLiteral("é") << "\\xc3\\xa9";
    }
    void escapesAsSystemdEscapeDoes() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(SystemdUnitNames::escape(text), escaped);
        // Reading back is checked just for texts without a slash, because escape() has turned a
        // slash into a plain dash by then.
        if (!text.contains(QLatin1Char('/')))
            QCOMPARE(SystemdUnitNames::unescape(escaped), text);
        // Where systemd's own tool is at hand, it agrees.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("systemd-escape"));
        // Without the tool this part is skipped and the table above stands alone. The "--" ends
        // the options, so a text that begins with a dash would still be taken as text.
        if (!tool.isEmpty()) {
            QProcess process;
            process.start(tool, {QStringLiteral("--"), text});
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(QString::fromUtf8(process.readAllStandardOutput().trimmed()), escaped);
        }
    }

    void launchScopeName() {
        // The dash of the ID is escaped so that the plain dashes left over separate the parts:
        // app, launcher, ID and process ID.
        QCOMPARE(SystemdUnitNames::launchScope(QStringLiteral("firefox-esr"), 4321),
                 QStringLiteral("app-vantorelle-firefox\\x2desr-4321.scope"));
    }

    void unitsOfAnApplication_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<bool>("matches");
        QTest::newRow("shell's scope") << "app-gnome-org.gnome.TextEditor-3345.scope"
                                       << "org.gnome.TextEditor" << true;
        QTest::newRow("escaped dash") << "app-gnome-firefox\\x2desr-3345.scope"
                                      << "firefox-esr" << true;
        QTest::newRow("our own scope") << "app-vantorelle-firefox\\x2desr-12.scope"
                                       << "firefox-esr" << true;
        // The launcher is optional: here the ID follows "app-" directly.
        QTest::newRow("no launcher") << "app-org.kde.konsole-12.scope"
                                     << "org.kde.konsole" << true;
        QTest::newRow("service with instance") << "app-gnome-org.gnome.Terminal@a1b2.service"
                                               << "org.gnome.Terminal" << true;
        // A service may do without an instance, whereas a scope without its last number is refused
        // in "no random part" below.
        QTest::newRow("service without instance") << "app-gnome-org.gnome.Nautilus.service"
                                                  << "org.gnome.Nautilus" << true;
        // The unit names "firefox-esr" once \x2d is read back, and the whole ID must be equal. A
        // match on the beginning would give Firefox the processes of another application.
        QTest::newRow("another application's dash") << "app-gnome-firefox\\x2desr-3345.scope"
                                                    << "firefox" << false;
        // The readings of this unit are "gnome-firefox-esr" and "firefox-esr"; the launcher by
        // itself is not among them.
        QTest::newRow("launcher is no ID") << "app-gnome-firefox\\x2desr-3345.scope"
                                           << "gnome" << false;
        QTest::newRow("no random part") << "app-org.gnome.TextEditor.scope"
                                        << "org.gnome.TextEditor" << false;
        QTest::newRow("not an app unit") << "session-2.scope"
                                         << "session" << false;
        QTest::newRow("prefix of an ID") << "app-gnome-org.gnome.TextEditorPlus-1.scope"
                                         << "org.gnome.TextEditor" << false;
    }
    void unitsOfAnApplication() {
        QFETCH(QString, unit);
        QFETCH(QString, desktopId);
        QFETCH(bool, matches);
        // Both functions must give the same answer for each row, so a change to how one reads unit
        // names has to reach the other.
        QCOMPARE(SystemdUnitNames::isUnitOf(unit, desktopId), matches);
        QCOMPARE(SystemdUnitNames::idsNamedBy(unit).contains(desktopId), matches);
    }

    // Capture names a window's process by these; the longest reading comes first.
    void everyReadingOfAUnitsName() {
        // Between "app-" and "-3345.scope" stands "gnome-firefox\x2desr". Either all of it is the
        // ID, or "gnome" is the launcher. The split is made at plain dashes before unescaping,
        // otherwise "esr" would come out as a third reading.
        QCOMPARE(
            SystemdUnitNames::idsNamedBy(QStringLiteral("app-gnome-firefox\\x2desr-3345.scope")),
            (QStringList{"gnome-firefox-esr", "firefox-esr"}));
        // With a plain dash "firefox" may be a launcher, so "esr" counts as a reading too.
        QCOMPARE(SystemdUnitNames::idsNamedBy(QStringLiteral("app-firefox-esr-3345.scope")),
                 (QStringList{"firefox-esr", "esr"}));
        QVERIFY(SystemdUnitNames::idsNamedBy(QStringLiteral("session-2.scope")).isEmpty());
    }

    // What names a process's application: this program's launch, GIO's
    // record of the launched process alone (not of its children, which
    // inherit it: a program started from a launched terminal is not the
    // terminal), the unit it runs in.
    void processesAreNamedByTheirFirmSigns() {
        const QByteArray slice = "/user.slice/user-1000.slice/user@1000.service/app.slice/";
        const QByteArray session = "/user.slice/user-1000.slice/session-2.scope";
        QByteArray launchedAsMail =
            "GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/org.example.Mail.desktop";
        // Entries in environ end in a NUL. It is appended by itself because a QByteArray made from
        // a C string stops at the first NUL.
        launchedAsMail += '\0';
        launchedAsMail += "GIO_LAUNCHED_DESKTOP_FILE_PID=500";
        launchedAsMail += '\0';
        addProcess(500, slice + "app-gnome-org.example.Mail-500.scope");
        writeProcessFile(500, QStringLiteral("environ"), launchedAsMail);
        addProcess(501, session); // started from the launched process
        // The same bytes as for 500, as a child inherits them. The recorded PID is still 500,
        // which does not fit 501.
        writeProcessFile(501, QStringLiteral("environ"), launchedAsMail);
        addProcess(502, session);
        addProcess(503, session);
        const ProcessTable table = ProcessTable::read(m_proc.path(), getuid());
        // 502 runs in the session's scope and has no GIO record, so its name can come from this
        // map alone.
        const QHash<qint64, QString> launched{{502, QStringLiteral("org.example.Ours")}};
        const auto names = [&](qint64 pid) {
            const ProcessRecord* process = table.find(pid);
            // "none" marks a process missing from the table, so that it cannot pass for one that
            // was found but has no name, which gives an empty list.
            return process ? ProcessApplicationNames::of(*process, launched) : QStringList{"none"};
        };
        // GIO's record comes first, then the unit's readings. The unit names "org.example.Mail" as
        // well, but it is listed once.
        QCOMPARE(names(500), (QStringList{"org.example.Mail", "gnome-org.example.Mail"}));
        QCOMPARE(names(501), QStringList());
        QCOMPARE(names(502), QStringList{"org.example.Ours"});
        QCOMPARE(names(503), QStringList());
    }

    // Kernel threads (which root owns) are nobody's application: the reading
    // leaves them out after their stat line.
    void kernelThreadsAreLeftOut() {
        // In this tree both processes' files belong to the user running the test, so ownership
        // cannot be what drops process 2. Process 600 has no environ file either and must still be
        // found.
        writeProcessFile(2, QStringLiteral("stat"), "2 (kthreadd) S 0 0 0 0 -1 2129984 0 0");
        writeProcessFile(600, QStringLiteral("stat"), "600 (editor) S 1 600 600 0 -1 4194560 0 0");
        writeProcessFile(600, QStringLiteral("cgroup"), "0::/user.slice/session-2.scope\n");
        const ProcessTable table = ProcessTable::read(m_proc.path(), getuid());
        QVERIFY(!table.find(2));
        QVERIFY(table.find(600));
        QCOMPARE(table.find(600)->units, QStringList{"session-2.scope"});
    }

    void unitsOnCgroupPaths() {
        // The same scope on two lines is listed once, slices are left out, and the order is that
        // of first appearance. The user manager's service is kept although it is no application's
        // unit.
        const QByteArray text =
            "12:pids:/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-a-1.scope\n"
            "1:name=systemd:/user.slice/user-1000.slice/user@1000.service/app.slice/"
            "app-gnome-a-1.scope\n"
            "0::/user.slice/user-1000.slice/session-2.scope\n";
        QCOMPARE(SystemdUnitNames::unitsInCgroupText(text),
                 (QStringList{"user@1000.service", "app-gnome-a-1.scope", "session-2.scope"}));
        QVERIFY(SystemdUnitNames::unitsInCgroupText("0::/\n").isEmpty());
    }

    void processesInAnApplicationsUnit() {
        const QByteArray slice = "/user.slice/user-1000.slice/user@1000.service/app.slice/";
        addProcess(100, slice + "app-gnome-firefox\\x2desr-100.scope");
        // 101 shares the unit named after process 100. Belonging goes by the unit, so the number
        // in its name must not be compared with the process ID.
        addProcess(101, slice + "app-gnome-firefox\\x2desr-100.scope");
        addProcess(200, slice + "app-gnome-org.gnome.Terminal@x.service");
        addProcess(300, "/user.slice/user-1000.slice/session-2.scope");
        const auto belongs = [this](qint64 pid, const char* desktopId) {
            return SystemdAppProcesses::belongsTo(pid, QString::fromLatin1(desktopId),
                                                  m_proc.path());
        };
        QVERIFY(belongs(100, "firefox-esr"));
        QVERIFY(belongs(101, "firefox-esr"));
        QVERIFY(!belongs(100, "firefox"));
        QVERIFY(belongs(200, "org.gnome.Terminal"));
        QVERIFY(!belongs(200, "firefox-esr"));
        QVERIFY(!belongs(300, "firefox-esr"));
        QVERIFY(!belongs(999, "firefox-esr")); // no such process
    }

    void flatpakInstances() {
        // A cgroup path of "/" names no unit, so the answer can come from the info file alone.
        addProcess(400, "/");
        writeProcessFile(400, QStringLiteral("root/.flatpak-info"),
                         "[Application]\nname=org.example.Viewer\nruntime=runtime/x\n\n"
                         "[Instance]\ninstance-id=123\n");
        addProcess(401, "/");
        // An info file without an application name gives no application, the same as no file at
        // all, which is the case of 402.
        writeProcessFile(401, QStringLiteral("root/.flatpak-info"), "[Instance]\ninstance-id=4\n");
        addProcess(402, "/");
        QCOMPARE(FlatpakInstances::applicationOf(400, m_proc.path()),
                 QStringLiteral("org.example.Viewer"));
        QCOMPARE(FlatpakInstances::applicationOf(401, m_proc.path()), std::nullopt);
        QCOMPARE(FlatpakInstances::applicationOf(402, m_proc.path()), std::nullopt);
        // The real /proc: this test runs in no sandbox.
        QCOMPARE(FlatpakInstances::applicationOf(QCoreApplication::applicationPid()), std::nullopt);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProcessUnits)
#include "tst_processunits.moc"
