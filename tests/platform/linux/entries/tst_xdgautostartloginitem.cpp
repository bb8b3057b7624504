/*
 * Switches the autostart entry on and off over real files in a temporary folder tree and checks
 * what the login session would then see. LoginFixture lays out the program's own entry, the user's
 * copy and the system-wide copy, and passes the tree to XdgAutostartLoginItem as an environment
 * object, so the test process's own variables stay as they are. Changes mostly go through
 * LaunchAtLoginManager; the result is read back from the item's status, the manager's isEnabled()
 * and the user's file, while failures arrive as text in RecordedLines. The fixture has to be built
 * before the item and outlive it, because its folder disappears with it.
 */
#include "FileSizeLimit.h"
#include "RecordedLines.h"
#include "platform/linux/entries/XdgAutostartLoginItem.h"
#include "state/LaunchAtLoginManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using Status = LoginItem::Status;

namespace {

// What a copy of the autostart entry is: none, one that starts the program,
// or one with Hidden=true.
enum class Copy { None, Active, Hidden };

// The same file name is used in the applications folder and both autostart folders: a user's
// autostart entry overrides a system-wide one only when their names are equal.
const char* const entryName = "com.trovendale.Vantorelle.desktop";

// Replaces what the file held before. A failed QVERIFY returns from this helper alone: the test is
// marked as failed, but its function goes on.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Copy::None would give the same text as Copy::Active, so callers check for it first and write no
// file.
QByteArray autostartEntry(Copy copy) {
    QByteArray text = "[Desktop Entry]\nType=Application\nName=Vantorelle\nExec=vantorelle\n";
    if (copy == Copy::Hidden)
        text += "Hidden=true\n";
    return text;
}

// A user's folders as a login session sees them: the program's own desktop
// entry (the one the package installs) in the data folders, the user's
// autostart folder and a system-wide one.
class LoginFixture {
public:
    // With programInstalled false the applications folder is not even made. Together with no
    // copies at all, that is the state the tests expect to read as NotFound.
    LoginFixture(bool programInstalled, Copy user, Copy system) {
        if (programInstalled) {
            QVERIFY(QDir().mkpath(m_root.filePath("system/applications")));
            QVERIFY(QFile::copy(QStringLiteral(PROGRAM_ENTRY),
                                m_root.filePath("system/applications/") + entryName));
        }
        if (user != Copy::None)
            writeFile(userEntry(), autostartEntry(user));
        if (system != Copy::None)
            writeFile(m_root.filePath("xdg/autostart/") + entryName, autostartEntry(system));
    }

    // Starts from an empty environment, not the system's, so no folder of the real user can reach
    // the item under test.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment;
        environment.insert("HOME", m_root.filePath("home"));
        environment.insert("XDG_DATA_HOME", m_root.filePath("data"));
        environment.insert("XDG_DATA_DIRS", m_root.filePath("system"));
        environment.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        environment.insert("XDG_CONFIG_DIRS", m_root.filePath("xdg"));
        return environment;
    }
    QString autostartFolder() const { return m_root.filePath("config/autostart"); }
    QString userEntry() const { return autostartFolder() + u'/' + entryName; }

    // What the user's copy is now.
    Copy userCopy() const {
        QFile file(userEntry());
        if (!file.open(QIODevice::ReadOnly))
            return Copy::None;
        // The newlines on both sides make this match a whole line: "X-Hidden=true" would not
        // count. Any other readable file counts as Active, even a half-written one.
        return file.readAll().contains("\nHidden=true\n") ? Copy::Hidden : Copy::Active;
    }

private:
    QTemporaryDir m_root;
};

} // namespace

// Lets the test tables hold these enums as column types. The macro must stand at global scope,
// hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Copy)
Q_DECLARE_METATYPE(LoginItem::Status)

class TestXdgAutostartLoginItem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the three files to start from, the status they amount to, and the status and
    // user's copy after one toggle.
    void toggleOverEachStatus_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<Copy>("user");
        QTest::addColumn<Copy>("system");
        QTest::addColumn<Status>("before");
        QTest::addColumn<Status>("after");
        QTest::addColumn<Copy>("userAfter");

        QTest::newRow("not registered") << true << Copy::None << Copy::None << Status::NotRegistered
                                        << Status::Enabled << Copy::Active;
        QTest::newRow("program's entry not found")
            << false << Copy::None << Copy::None << Status::NotFound << Status::Enabled
            << Copy::Active;
        QTest::newRow("user's copy: removed")
            << true << Copy::Active << Copy::None << Status::Enabled << Status::NotRegistered
            << Copy::None;
        // Removing the copy leads to NotFound here, not to NotRegistered, because the program's
        // own entry is missing as well.
        QTest::newRow("user's copy without the program's entry: can still be removed")
            << false << Copy::Active << Copy::None << Status::Enabled << Status::NotFound
            << Copy::None;
        QTest::newRow("hidden user's copy: replaced")
            << true << Copy::Hidden << Copy::None << Status::NotRegistered << Status::Enabled
            << Copy::Active;
        // A user cannot delete the system-wide file, so switching off has to leave a user's copy
        // with Hidden=true that overrides it. Without a system-wide copy, as in the rows above,
        // plain removal is enough.
        QTest::newRow("system-wide copy: hidden by a user's copy")
            << true << Copy::None << Copy::Active << Status::Enabled << Status::NotRegistered
            << Copy::Hidden;
        QTest::newRow("user's copy over a system-wide one: hidden")
            << true << Copy::Active << Copy::Active << Status::Enabled << Status::NotRegistered
            << Copy::Hidden;
        QTest::newRow("system-wide copy hidden by the user: shown again")
            << true << Copy::Hidden << Copy::Active << Status::NotRegistered << Status::Enabled
            << Copy::Active;
        // Here Hidden=true stands in the system-wide file itself. An active user's copy overrides
        // that too, so switching on works the same way.
        QTest::newRow("system-wide copy hidden by itself")
            << true << Copy::None << Copy::Hidden << Status::NotRegistered << Status::Enabled
            << Copy::Active;
    }
    void toggleOverEachStatus() {
        QFETCH(bool, installed);
        QFETCH(Copy, user);
        QFETCH(Copy, system);
        QFETCH(Status, before);
        QFETCH(Status, after);
        QFETCH(Copy, userAfter);
        const LoginFixture fixture(installed, user, system);
        XdgAutostartLoginItem item(fixture.environment());
        RecordedLines lines;
        LaunchAtLoginManager manager(item, lines);
        QCOMPARE(item.status(), before);
        QCOMPARE(manager.isEnabled(), before == Status::Enabled);

        manager.setLaunchAtLogin(!manager.isEnabled());
        // The manager reports failures as lines, so an empty list means the change went through.
        QCOMPARE(lines.lines, QStringList());
        QCOMPARE(item.status(), after);
        QCOMPARE(manager.isEnabled(), after == Status::Enabled);
        QCOMPARE(fixture.userCopy(), userAfter);
        // A second change undoes the first as the desktop sees it.
        manager.setLaunchAtLogin(before == Status::Enabled);
        // The user's file is left out of this comparison because different files can mean the same
        // status: with an active system-wide copy, both no user's copy and an active one read as
        // Enabled.
        QCOMPARE(item.status(), before);
        QCOMPARE(manager.isEnabled(), before == Status::Enabled);
    }

    void theEntryStartsTheProgramInTheTray() {
        const LoginFixture fixture(true, Copy::None, Copy::None);
        XdgAutostartLoginItem item(fixture.environment());
        QCOMPARE(item.userEntryPath(), fixture.userEntry());
        QString error;
        // Called on the item directly, without the manager, so a failure would be returned in
        // error.
        QVERIFY(item.registerItem(error));
        QFile file(fixture.userEntry());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\nExec=vantorelle --background\n"));

        QProcess validate;
        validate.start("desktop-file-validate", {fixture.userEntry()});
        // Also fails when desktop-file-validate is not installed, since a process that never
        // started cannot finish.
        QVERIFY(validate.waitForFinished());
        // Output is checked besides the exit code because the tool can print warnings and still
        // exit with 0.
        QCOMPARE(validate.readAllStandardOutput() + validate.readAllStandardError(), QByteArray());
        QCOMPARE(validate.exitCode(), 0);
    }

    void aFailedWriteChangesNothing_data() {
        QTest::addColumn<Copy>("user");
        QTest::addColumn<Copy>("system");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");

        QTest::newRow("registering, the autostart folder is a file")
            << Copy::None << Copy::None << "folder is a file"
            << "cannot make the folder";
        QTest::newRow("registering, the disk is full") << Copy::None << Copy::None << "disk full"
                                                       << "cannot write";
        QTest::newRow("hiding a system-wide copy, the disk is full")
            << Copy::None << Copy::Active << "disk full"
            << "cannot write";
        // The read-only rows start with a user's copy so that the autostart folder exists and its
        // permissions can be changed.
        QTest::newRow("registering, a read-only folder")
            << Copy::Hidden << Copy::None << "read-only"
            << "cannot write";
        QTest::newRow("removing, a read-only folder") << Copy::Active << Copy::None << "read-only"
                                                      << "cannot remove";
    }
    void aFailedWriteChangesNothing() {
        QFETCH(Copy, user);
        QFETCH(Copy, system);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const LoginFixture fixture(true, user, system);
        if (failure == "read-only" && geteuid() == 0)
            QSKIP("a read-only folder does not stop root; the full disk stands for it");
        XdgAutostartLoginItem item(fixture.environment());
        RecordedLines lines;
        LaunchAtLoginManager manager(item, lines);
        // Taken before the obstacle is set up, as the state that must still hold after the failed
        // change.
        const Status before = item.status();
        const bool enabled = manager.isEnabled();

        if (failure == "folder is a file") {
            // The row that uses this has no user's copy, so there may be no folder to remove;
            // writeFile() then makes the parent folder and puts a plain file where the folder
            // should be.
            QDir(fixture.autostartFolder()).removeRecursively();
            writeFile(fixture.autostartFolder(), "not a folder");
        }
        if (failure == "read-only")
            QVERIFY(QFile::setPermissions(fixture.autostartFolder(),
                                          QFile::ReadOwner | QFile::ExeOwner));
        {
            // The limit object lives for this block alone, so just the toggle runs while it
            // exists.
            std::optional<FileSizeLimit> limit;
            if (failure == "disk full")
                limit.emplace(16);
            manager.setLaunchAtLogin(!enabled);
        }
        // Comes before the comparisons because a failed one returns at once, and QTemporaryDir
        // could not delete the contents of a folder without write permission.
        QFile::setPermissions(fixture.autostartFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(lines.lines.size(), 1);
        QVERIFY2(lines.lines.first().startsWith("Failed to toggle launch at login: "),
                 qPrintable(lines.lines.first()));
        QVERIFY2(lines.lines.first().contains(message), qPrintable(lines.lines.first()));
        QCOMPARE(manager.isEnabled(), enabled);
        QCOMPARE(item.status(), before);
        // For the rows that start without a user's copy this also catches a partly written file
        // left behind, since userCopy() would report it as Active.
        QCOMPARE(fixture.userCopy(), user);
    }

    // Something else in the user's entry's place: read without waiting, never
    // replaced; switching off, which would hide the system-wide copy, fails saying why.
    void aUserEntryThatIsNoFileIsNeverWaitedOnNorReplaced_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("message");
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here. Reading /dev/zero, in the next row, would never reach an end.
        QTest::newRow("FIFO") << "fifo"
                              << "it is not a regular file";
        QTest::newRow("link to /dev/zero") << "zero"
                                           << "it is not a regular file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
    }
    void aUserEntryThatIsNoFileIsNeverWaitedOnNorReplaced() {
        QFETCH(QString, found);
        QFETCH(QString, message);
        // An active system-wide copy makes the status Enabled, and switching it off requires
        // writing to the very path that is occupied.
        const LoginFixture fixture(true, Copy::None, Copy::Active);
        QVERIFY(QDir().mkpath(fixture.autostartFolder()));
        const QByteArray path = QFile::encodeName(fixture.userEntry());
        if (found == "fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (found == "zero")
            QVERIFY(QFile::link("/dev/zero", fixture.userEntry()));
        else
            QVERIFY(QDir().mkpath(fixture.userEntry()));
        XdgAutostartLoginItem item(fixture.environment());
        RecordedLines lines;
        LaunchAtLoginManager manager(item, lines);
        QCOMPARE(item.status(), Status::Enabled); // there, and taken as starting the program
        manager.setLaunchAtLogin(false);
        QCOMPARE(lines.lines.size(), 1);
        QVERIFY2(lines.lines.first().contains(message), qPrintable(lines.lines.first()));
        const QFileInfo after(fixture.userEntry());
        // Each kind must still be what it was. The link is checked as a link, because isFile() and
        // isDir() follow it to its target.
        QCOMPARE(after.isSymLink(), found == "zero");
        QCOMPARE(after.isDir(), found == "folder");
        QVERIFY(!after.isFile()); // no regular file was put in its place
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostartLoginItem)
#include "tst_xdgautostartloginitem.moc"
