/*
 * Checks which files and links an application may be given, how typed links are cleaned up, and
 * what a trial run of a launch configuration reports. Where a method has a partner ending in
 * _data, the partner fills a table and the test runs once per row. A test that needs a world
 * builds its own, so no state passes from row to row. Questions about declared types go to an
 * EntryWorld with files in a directory, while picked files and trial runs go to a FakeWorld, which
 * keeps its desktop and access rules in memory. Trial runs are coroutines, so FakeWorld runs its
 * clock until idle before it reads the result.
 */
#include "EntryFolderWorkspace.h"
#include "EntryRulesWorld.h"
#include "FakeClock.h"
#include "FakeDesktop.h"
#include "platform/DefaultApplications.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/LinkInput.h"
#include "workspace/WorkspaceHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The id serves as both name and bundle identifier, which is why messages expected below show
// "org.browser" as the application's name. Each call makes a new UUID, so two calls with the same
// id agree in their identifier but not in their UUID.
AppInfo app(const QString& id) {
    return {QUuid::createUuid(), id, id, {}, std::nullopt, std::nullopt};
}

// Content for files that must not pass as text. In the row with the file "picture" there is no
// extension, so these bytes are all that can tell the type.
const QByteArray pngBytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

// The rules over a fake desktop, for trial runs.
struct FakeWorld {
    // The order of these members matters: they are built from top to bottom, and the desktop,
    // helper and rules each take members declared above them.
    FakeClock clock;
    FakeDesktop desktop{clock};
    FakeFolderAccess access;
    RecordedLines lines;
    TableDefaults defaults;
    // The desktop is passed twice because it plays two roles, the Workspace that launches and the
    // RunningApplications that knows the processes.
    WorkspaceHelper helper{{desktop, desktop, access, clock, lines}};
    LaunchConfigRules rules{helper, defaults, access, lines};

    // Runs a trial to its end in virtual time and returns the English text it reports, where an
    // empty string means that everything opened. A trial still waiting when the clock has nothing
    // left to do gives "<not finished>", so a hang shows up as a failed comparison and not as a
    // blocked test.
    QString test(const QString& id, const QStringList& items, bool links) {
        auto task = rules.testConfiguration(id, items, links);
        QString result;
        bool done = false;
        // The callback writes to locals of this method, so the clock has to run before the method
        // returns.
        QCoro::connect(std::move(task), &desktopContext, [&](const UserText& text) {
            result = text.english();
            done = true;
        });
        clock.runUntilIdle();
        return done ? result : QStringLiteral("<not finished>");
    }
    // Context object for the connection above. It is declared last and so destroyed first, before
    // the clock and the rules that a waiting task could still use.
    QObject desktopContext;
};

} // namespace

class TestLaunchConfigRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void capabilities_data() {
        QTest::addColumn<QString>("mimeTypes"); // null: no MimeType key; "-": not installed
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("links");
        QTest::newRow("links only")
            << "x-scheme-handler/http;x-scheme-handler/https;" << false << true;
        QTest::newRow("files only") << "text/plain;image/png;" << true << false;
        QTest::newRow("both") << "text/html;x-scheme-handler/mailto;" << true << true;
        QTest::newRow("neither") << QString() << false << false;
        QTest::newRow("cannot be found") << "-" << false << false;
    }
    // Scheme handler entries count as link support and other MIME types as file support. An
    // application accepts a launch configuration as soon as it has one of the two, so the last
    // check is derived from both columns and needs none of its own.
    void capabilities() {
        QFETCH(QString, mimeTypes);
        QFETCH(bool, files);
        QFETCH(bool, links);
        EntryWorld world;
        // With "-" nothing is installed, so the lookup itself fails; a null string still installs
        // the application, only without types.
        if (mimeTypes != "-")
            world.workspace.install("org.app", mimeTypes);
        const LaunchCapabilities capabilities = world.rules.launchCapabilities(app("org.app"));
        QCOMPARE(capabilities.supportsFiles, files);
        QCOMPARE(capabilities.supportsLinks, links);
        QCOMPARE(world.rules.acceptsLaunchConfiguration(app("org.app")), files || links);
    }

    void acceptance_data() {
        QTest::addColumn<QString>("mimeTypes");
        QTest::addColumn<QString>("fileName"); // empty: nothing at the path
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("defaultFor"); // a MIME type whose default is the app
        QTest::addColumn<bool>("accepted");
        QTest::newRow("extension in capitals") << "text/plain;"
                                               << "NOTES.TXT" << QByteArray("x") << "" << true;
        QTest::newRow("by MIME type, no extension") << "image/png;"
                                                    << "picture" << pngBytes << "" << true;
        // C source is a kind of plain text, so an editor that declares text/plain may open main.c.
        // The next row shows that this works in one direction only: declaring text/x-csrc does not
        // cover every text file.
        QTest::newRow("specific type against a general one")
            << "text/plain;"
            << "main.c" << QByteArray("int main(){}\n") << "" << true;
        QTest::newRow("general type against a specific one")
            << "text/x-csrc;"
            << "notes.txt" << QByteArray("hello\n") << "" << false;
        // The declared text/x-sh is another name for the type of a shell script, so names must be
        // resolved before they are compared.
        QTest::newRow("through an alias")
            << "text/x-sh;"
            << "run.sh" << QByteArray("#!/bin/sh\necho hi\n") << "" << true;
        // The declared types do not match here. The file is accepted because the application is
        // the default for text/plain, which counts by itself.
        QTest::newRow("default application")
            << "image/png;"
            << "notes.txt" << QByteArray("x") << "text/plain" << true;
        QTest::newRow("unrelated") << "image/png;"
                                   << "notes.txt" << QByteArray("x") << "" << false;
        QTest::newRow("schemes are no document types")
            << "x-scheme-handler/http;"
            << "notes.txt" << QByteArray("x") << "" << false;
        QTest::newRow("nothing at the path") << "text/plain;"
                                             << "" << QByteArray() << "" << false;
    }
    void acceptance() {
        QFETCH(QString, mimeTypes);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, defaultFor);
        QFETCH(bool, accepted);
        EntryWorld world;
        world.workspace.install("org.app", mimeTypes);
        // Only the row that names a type sets a default, so the other rows depend on the declared
        // types alone.
        if (!defaultFor.isEmpty())
            world.defaults.defaults.insert(defaultFor, "org.app");
        // Without a file name the path points to "gone.txt", which was never written. Its
        // extension would fit text/plain, so the refusal comes from the missing file and not from
        // its type.
        const QString path =
            fileName.isEmpty() ? world.dir.filePath("gone.txt") : world.file(fileName, content);
        QCOMPARE(world.rules.applicationAcceptsFile(path, app("org.app")), accepted);
    }

    void appThatCannotBeFoundAcceptsNothing() {
        EntryWorld world;
        QVERIFY(!world.rules.applicationAcceptsFile(world.file("a.txt"), app("org.missing")));
    }

    void linkInput_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<bool>("valid");
        // Surrounding white space goes, but no scheme is added: a bare host is valid as typed. The
        // https prefix appears in rows where the text could not be used as it stands, such as a
        // host with a port.
        QTest::newRow("bare host") << "  example.com  "
                                   << "example.com" << true;
        QTest::newRow("host, path and query") << "example.com/a/b?q=1&r=2"
                                              << "example.com/a/b?q=1&r=2" << true;
        QTest::newRow("with scheme") << "https://example.com/x"
                                     << "https://example.com/x" << true;
        // The prefix does not rescue this one, since a host name cannot contain a space.
        QTest::newRow("spaces inside") << "my site.com"
                                       << "https://my site.com" << false;
        QTest::newRow("mailto") << "mailto:someone@example.com"
                                << "mailto:someone@example.com" << true;
        QTest::newRow(":// inside, unparsable") << "ht tp://x"
                                                << "ht tp://x" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("only white space") << " \t\n "
                                          << "" << false;
        // A host with a port reads as a scheme with a path: it is a host.
        QTest::newRow("localhost:port") << "localhost:8080"
                                        << "https://localhost:8080" << true;
        QTest::newRow("name with a dot, port, path") << "www.example.com:443/x"
                                                     << "https://www.example.com:443/x" << true;
        QTest::newRow("IPv4:port") << "192.168.1.2:8080"
                                   << "https://192.168.1.2:8080" << true;
        QTest::newRow("[IPv6]:port") << "[::1]:8080"
                                     << "https://[::1]:8080" << true;
        QTest::newRow("port with a query") << "localhost:3000?x=1"
                                           << "https://localhost:3000?x=1" << true;
        // Ports count from 1 to 65535. With 0 or 65536 the text is not taken for host and port, so
        // it stays as typed and passes as a scheme followed by a path.
        QTest::newRow("port 0 is no port") << "localhost:0"
                                           << "localhost:0" << true;
        QTest::newRow("port past 65535") << "localhost:65536"
                                         << "localhost:65536" << true;
        QTest::newRow("highest port") << "example.com:65535"
                                      << "https://example.com:65535" << true;
        // Before a number, a name needs a dot to count as a host, with localhost as the exception.
        // This keeps links such as "tel:12345" intact, although 12345 lies within the port range.
        QTest::newRow("name without a dot is a scheme") << "intranet:8080"
                                                        << "intranet:8080" << true;
        QTest::newRow("ssh") << "ssh:host"
                             << "ssh:host" << true;
        QTest::newRow("magnet") << "magnet:?xt=urn:btih:abc"
                                << "magnet:?xt=urn:btih:abc" << true;
        QTest::newRow("scheme with digits after") << "tel:12345"
                                                  << "tel:12345" << true;
    }
    void linkInput() {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QFETCH(bool, valid);
        QCOMPARE(LinkInput::normalizedLinkInput(text), normalized);
        QCOMPARE(LinkInput::isValidLinkInput(text), valid);
    }

    void configurationValidity() {
        EntryWorld world;
        world.workspace.install("org.app", "text/plain;");
        const AppInfo editor = app("org.app");
        const QString good = world.file("a.txt");
        const QString bad = world.file("b.png", pngBytes);
        LaunchConfigRules& rules = world.rules;
        // An empty list is valid, even for links with an editor that declares only text/plain.
        QVERIFY(rules.isConfigurationValid(LaunchType::url, {}, {}, editor));
        // Only the list that belongs to the launch type is looked at, so a bad link does no harm
        // to a file configuration.
        QVERIFY(rules.isConfigurationValid(LaunchType::file, {}, {"not checked"}, editor));
        QVERIFY(!rules.isConfigurationValid(LaunchType::url, {}, {"example.com", "  "}, editor));
        // Both "b c" and "d e" are invalid; the first in list order is returned, unchanged.
        QCOMPARE(rules.firstInvalidItem(LaunchType::url, {}, {"a.com", "b c", "d e"}, editor),
                 std::optional<QString>("b c"));
        QVERIFY(rules.isConfigurationValid(LaunchType::file, {good}, {}, editor));
        QCOMPARE(rules.firstInvalidItem(LaunchType::file, {good, bad}, {}, editor),
                 std::optional<QString>(bad));
    }

    void pickedFiles() {
        FakeWorld world;
        QStringList paths;
        // Starts with an old message to show that a successful pick clears it.
        QString errorText = "old";
        world.rules.acceptPickedFile({QUrl::fromLocalFile("/home/u/a.txt"), {}}, paths, errorText);
        // Picking the same file again is no error, but the path must not be listed twice.
        world.rules.acceptPickedFile({QUrl::fromLocalFile("/home/u/a.txt"), {}}, paths, errorText);
        QCOMPARE(paths, QStringList{"/home/u/a.txt"});
        QVERIFY(errorText.isEmpty());

        // A refused file sets the message and leaves the paths already picked alone.
        world.access.unreadable.insert("/root/secret.txt");
        world.rules.acceptPickedFile({QUrl::fromLocalFile("/root/secret.txt"), {}}, paths,
                                     errorText);
        QCOMPARE(errorText,
                 QStringLiteral("Unable to access the selected file. Please try again."));
        QCOMPARE(paths.size(), 1);

        // When the picker itself fails, the user gets a general message and the reason goes to the
        // log. The log holds exactly this one line, so the refused file before it wrote nothing
        // there.
        world.rules.acceptPickedFile({std::nullopt, "The picker broke"}, paths, errorText);
        QCOMPARE(errorText, QStringLiteral("Unable to access the selected file."));
        QCOMPARE(world.lines.lines, QStringList{"Error selecting file: The picker broke"});
    }

    void testingLinksOpensEachInOrder() {
        FakeWorld world;
        world.desktop.install("org.browser");
        world.desktop.setRunning("org.browser");
        // A bad link in the middle does not stop the run: the link after it is still opened, and
        // the failure comes back as the result.
        QCOMPARE(world.test("org.browser", {"example.com", "bad link here", "https://b.org"}, true),
                 QStringLiteral("Could not open link \"bad link here\" for org.browser: it is "
                                "not a valid link"));
        const auto& launches = world.desktop.launches();
        QCOMPARE(launches.size(), 2); // the bad link was reported, not opened
        // Each link gets a launch of its own, and "example.com" receives its scheme here, although
        // normalizing the input leaves it bare.
        QCOMPARE(launches.at(0).items, QList<QUrl>{QUrl("https://example.com")});
        QCOMPARE(launches.at(1).items, QList<QUrl>{QUrl("https://b.org")});
        QVERIFY(world.lines.lines.isEmpty());
    }

    void testingFiles_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("opens") << ""
                               << "";
        QTest::newRow("unknown application") << "missing"
                                             << "Could not find application";
        // One missing file stops the whole run: a.txt exists, yet nothing is launched. The message
        // gives the file name without its folder.
        QTest::newRow("file gone") << "gone"
                                   << "File not found: b.txt";
        // In a sandbox the message names the folder, because access is granted for folders; in the
        // next row it names the file.
        QTest::newRow("access refused in a sandbox")
            << "refused, sandboxed"
            << "Cannot access Docs. Please grant access when prompted.";
        // Nothing prompts outside a sandbox: the file cannot be read, and why.
        QTest::newRow("access refused") << "refused"
                                        << "Cannot read a.txt: Permission denied";
        QTest::newRow("open failed") << "fails"
                                     << "Failed to open file: No such program";
    }
    void testingFiles() {
        QFETCH(QString, setup);
        QFETCH(QString, errorText);
        FakeWorld world;
        if (setup != "missing")
            world.desktop.install("org.editor");
        world.desktop.addFile("/home/u/Docs/a.txt");
        if (setup != "gone")
            world.desktop.addFile("/home/u/Docs/b.txt");
        // Matches both "refused" rows, while the suffix checked below turns the sandbox on for
        // just one of them.
        if (setup.startsWith("refused"))
            world.access.unreadable.insert("/home/u/Docs/a.txt");
        world.access.sandboxed = setup.endsWith("sandboxed");
        if (setup == "fails")
            world.desktop.setLaunchFailure("org.editor", "No such program");
        const QString result =
            world.test("org.editor", {"/home/u/Docs/a.txt", "/home/u/Docs/b.txt"}, false);
        QCOMPARE(result, errorText);
        if (setup.isEmpty()) {
            // Unlike links, files go together: one launch carries both.
            QCOMPARE(world.desktop.launches().size(), 1);
            QCOMPARE(world.desktop.launches().first().items.size(), 2);
        }
        if (setup == "gone" || setup == "missing")
            QVERIFY(world.desktop.launches().isEmpty());
    }
};

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLaunchConfigRules)
#include "tst_launchconfigrules.moc"
