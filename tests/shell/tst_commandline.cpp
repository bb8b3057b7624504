/*
 * Starts the built program as a child process and judges it from outside, by exit code, output
 * streams and the files it leaves. init() gives each test a new temporary home with a few desktop
 * entries, and the helpers reach that home through m_home, so they work only after init().
 * Commands share nothing but those files, so what one command stores is checked by running
 * another, often list. Exit code 1 stands for a refused or failed command and 2 for wrong usage.
 * Later tests damage, lock or block the files to see what survives.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using Result = ProgramResult;

// Runs the real program over a settings folder of its own.
class TestCommandLine : public QObject {
    Q_OBJECT

private:
    // Replaced before each test and each data row, which also deletes the folder before it. A test
    // can therefore count on there being no settings yet.
    std::unique_ptr<QTemporaryDir> m_home;

    QString settingsFile() const { return m_home->filePath("config/vantorelle/vantorelle.conf"); }

    // The working directory matters to commands that take relative paths. It is the temporary home
    // unless a test names another.
    Result run(const QStringList& args, const QString& workingDir = {}) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(m_home->path()),
                          workingDir.isEmpty() ? m_home->path() : workingDir);
    }

    QString list() { return run({"list"}).out; }

    QDir settingsFolder() const { return QFileInfo(settingsFile()).dir(); }

    // Gives an empty array for a missing file as well as for an empty one, so a test that must
    // tell them apart has to check for existence itself.
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Changes the settings file's text as a damaged disk or a careless edit would.
    void damageSettings(const QByteArray& from, const QByteArray& to) {
        // Replaces each occurrence of the text, not just the first. The check guards against
        // damage that would quietly do nothing; when it fails, it records the failure and leaves
        // this helper, while the calling test goes on.
        QByteArray text = contentOf(settingsFile());
        QVERIFY2(text.contains(from), text.constData());
        writeFile("config/vantorelle/vantorelle.conf", text.replace(from, to));
    }

    // Starts every command at once and waits for them all; each must succeed.
    void runTogether(const QList<QStringList>& commands) {
        // All are started before the first is waited for, so that they overlap and compete for the
        // same files. They are held by pointer because a QProcess can be neither copied nor moved.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& args : commands) {
            auto& process = processes.emplace_back(std::make_unique<QProcess>());
            process->setProcessEnvironment(homeEnvironment(m_home->path()));
            process->setWorkingDirectory(m_home->path());
            process->start(QStringLiteral(VANTORELLE_BINARY), args);
        }
        for (auto& process : processes) {
            // The limit of a minute applies to each process in turn, not to the whole group.
            QVERIFY(process->waitForFinished(60000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        }
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The link gives the private
    // data folders the machine's MIME database, and the three entries cover an application for
    // files, one for links and one for neither.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QDir root(m_home->path());
        root.mkpath("data/applications");
        root.mkpath("system");
        QFile::link("/usr/share/mime", m_home->filePath("system/mime"));
        installEntry("org.editor", "text/plain;");
        installEntry("org.browser", "x-scheme-handler/http;x-scheme-handler/https;");
        installEntry("org.plain", QString());
    }

    // Not run as a test although it is among the slots, because it takes arguments. The same holds
    // for writeFile().
    void installEntry(const QString& id, const QString& mimeTypes) {
        QFile entry(m_home->filePath("data/applications/" + id + ".desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The command true ends at once with success, so launching such an entry opens nothing and
        // cannot fail by itself. The %U says that it accepts files and links.
        entry.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true %U\n");
        // A null string leaves the MimeType line out, as for org.plain, whereas an empty one would
        // write the key with no value.
        if (!mimeTypes.isNull())
            entry.write("MimeType=" + mimeTypes.toUtf8() + "\n");
    }

    // Creates the folders on the way, replaces a file that is already there, and returns the
    // absolute path for use as an argument.
    QString writeFile(const QString& relativePath, const QByteArray& content = "text\n") {
        const QString path = m_home->filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    void firstStartListsNothing() {
        const Result result = run({"list"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString());
        // The plain listing of no sets is empty text, but the JSON one must still be a valid
        // document, hence the empty array.
        QCOMPARE(run({"list", "--json"}).out, QStringLiteral("[]\n"));
    }

    void commandsThatOnlyReadNeverWriteTheSettings_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{"list"};
        QTest::newRow("list --json") << QStringList{"list", "--json"};
        QTest::newRow("apps") << QStringList{"apps"};
        QTest::newRow("apps --json") << QStringList{"apps", "--json"};
        QTest::newRow("test") << QStringList{"test", "Work", "org.editor"};
    }
    void commandsThatOnlyReadNeverWriteTheSettings() {
        QFETCH(QStringList, args);
        run(args); // a first start
        QVERIFY(!QFileInfo::exists(settingsFile()));

        run({"create", "Work", "org.editor"});
        run({"configure", "Work", "org.editor", "--files", writeFile("notes.txt")});
        // Renaming the marker makes the stored sets unreadable, and dropping hasLaunched makes the
        // file look like one from before the first start. Together they offer a command two
        // occasions to write, and none of the reading commands may take either.
        damageSettings("@ByteArray(", "@ByteArrax(");
        damageSettings("hasLaunched=true\n", ""); // as at a first start
        const QByteArray damaged = contentOf(settingsFile());
        const QDateTime written = QFileInfo(settingsFile()).lastModified();
        const Result result = run(args);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(!result.out.contains("[]"), qPrintable(result.out)); // no sets pretended
        QCOMPARE(contentOf(settingsFile()), damaged);
        // The time catches a rewrite with identical bytes, which comparing the content would miss.
        // The folder listing after it catches a copy or a lock file left beside the settings.
        QCOMPARE(QFileInfo(settingsFile()).lastModified(), written);
        QCOMPARE(settingsFolder().entryList(QDir::Files), QStringList{"vantorelle.conf"});
    }

    void editingRoundTrip() {
        // The name is trimmed to Work and holds 2 applications. Its duplicate, Work 2, gains org.c
        // but already has org.a, so it ends with 3. Work loses org.b and keeps 1 before it becomes
        // Home, which gives the two lines expected below.
        QCOMPARE(run({"create", "  Work  ", "org.b", "org.a"}).exitCode, 0);
        QCOMPARE(run({"duplicate", "Work"}).exitCode, 0);
        QCOMPARE(run({"add", "Work 2", "org.c", "org.a"}).exitCode, 0);
        QCOMPARE(run({"remove", "Work", "org.b"}).exitCode, 0);
        QCOMPARE(run({"rename", "Work", "Home"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Home\t1\tnever\nWork 2\t3\tnever\n"));
        QCOMPARE(run({"delete", "Home"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Work 2\t3\tnever\n"));
        QSettings settings(settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value("hasLaunched").toString(), QStringLiteral("true"));
    }

    void namesAreEscapedOnOneLine() {
        // The listing separates its fields by tabs and its sets by line ends, so either one inside
        // a name would break a script that reads it. The backslash is doubled to keep a literal
        // one distinct from an escape.
        QCOMPARE(run({"create", "Tab\there\nback\\slash", "x"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Tab\\there\\nback\\\\slash\t1\tnever\n"));
    }

    // What a terminal would act on: C0 and C1 controls, DEL, bidirectional overrides.
    static bool hasTerminalControls(const QString& text) {
        // Looks at single UTF-16 units, which is enough: the ranges lie below the surrogates, so
        // the halves of an emoji never match.
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || (u >= 0x202a && u <= 0x202e) ||
                (u >= 0x2066 && u <= 0x2069))
                return true;
        }
        return false;
    }

    void controlCharactersInNamesAreEscaped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("clear screen") << "\x1b[2J\x1b[H"
                                      << "\\e[2J\\e[H";
        QTest::newRow("retitle") << "\x1b]0;owned\x07"
                                 << "\\e]0;owned\\x07";
        QTest::newRow("carriage return") << "safe\rEVIL"
                                         << "safe\\rEVIL";
        QTest::newRow("DEL and another C0") << "a\x7f\x01"
                                            << "a\\x7f\\x01";
        QTest::newRow("C1 CSI") << QStringLiteral("\u009b2J") << "\\u009b2J";
        QTest::newRow("bidi override") << QStringLiteral("abc\u202edef") << "abc\\u202edef";
        QTest::newRow("printable text as it is")
            << QStringLiteral("Caf\u00e9 \U0001F468\u200D\U0001F469")
            << QStringLiteral("Caf\u00e9 \U0001F468\u200D\U0001F469");
    }
    // Sends one name through the listing, an error, a refusal, a warning and the unknown
    // subcommand message, since each of them prints text that the user supplied.
    void controlCharactersInNamesAreEscaped() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(run({"create", name, "x"}).exitCode, 0);
        QCOMPARE(list(), shown + "\t1\tnever\n");
        QCOMPARE(run({"create", name, "x"}).err,
                 "An app set named \"" + shown + "\" already exists\n");
        QCOMPARE(run({"test", name, "org.other"}).err,
                 "vantorelle: org.other has no launch configuration in " + shown + "\n");
        // The name is passed a second time as an application identifier, so the escaping of
        // identifiers is covered as well.
        QCOMPARE(run({"add", name, name}).err,
                 "vantorelle: warning: no installed application has the identifier \"" + shown +
                     "\"\n");
        // JSON escapes them its own way and keeps the name.
        const QString json = run({"list", "--json"}).out;
        // The last character is cut off because it is the line end that closes the output, which
        // would itself count as a control.
        QVERIFY2(!hasTerminalControls(json.chopped(1)), qPrintable(json));
        QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).array().at(0)["name"].toString(), name);
        const Result unknown = run({name});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY(unknown.err.startsWith("vantorelle: unknown subcommand \"" + shown + "\"\n"));
    }

    void configureStoresAbsolutePathsAndTrimmedLinks() {
        run({"create", "Work", "org.editor", "org.browser"});
        // Run from the docs folder, the first, third and fourth arguments all resolve to docs/a
        // b.txt, so the stored list has two paths, in the order of first mention.
        writeFile("docs/a b.txt");
        // Repeats, once made absolute or normalised, are stored once.
        QCOMPARE(run({"configure", "Work", "org.editor", "--files", "a b.txt", "/etc/hosts",
                      m_home->filePath("docs/a b.txt"), "./a b.txt"},
                     m_home->filePath("docs"))
                     .exitCode,
                 0);
        // Trimmed, and with https taken as the default scheme, the three spellings are one link.
        // The first is what gets stored, without a scheme added.
        QCOMPARE(run({"configure", "Work", "org.browser", "--links", "  example.com \n",
                      "example.com", "https://example.com"})
                     .exitCode,
                 0);
        QCOMPARE(run({"order", "Work", "manual"}).exitCode, 0);
        const QString json = run({"list", "--json"}).out;
        // The JSON output writes each slash as \/, so the expected path has to be put in the same
        // form before it is searched for.
        const QString docs = m_home->filePath("docs/a b.txt").replace("/", "\\/");
        QVERIFY2(json.contains(R"({"files":{"_0":[")" + docs + R"(","\/etc\/hosts"]}})"),
                 qPrintable(json));
        QVERIFY(json.contains(R"({"urls":{"_0":["example.com"]}})"));
        QVERIFY(json.contains(R"("launchOrder":"manual")"));
        // The option without values is accepted and stores an empty list of links; it is neither a
        // usage error nor a request to leave the configuration as it was.
        QCOMPARE(run({"configure", "Work", "org.browser", "--links"}).exitCode, 0); // empty list
        QVERIFY(run({"list", "--json"}).out.contains(R"({"urls":{"_0":[]}})"));
    }

    void manualOrderTakesTheApplicationsInOrder() {
        run({"create", "Work", "org.a", "org.b", "org.c"});
        // The set has three applications and org.b is left out, so the whole command is refused
        // with 1, and the order stays alphabetical rather than becoming manual with a partial
        // list.
        const Result refused = run({"order", "Work", "manual", "org.c", "org.a"});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err, QStringLiteral("vantorelle: the applications to order must be those "
                                             "of the set, each once\n"));
        QVERIFY(run({"list", "--json"}).out.contains(R"("launchOrder":"alphabetical")"));
        QCOMPARE(run({"order", "Work", "manual", "org.c", "org.a", "org.b"}).exitCode, 0);
        const QString json = run({"list", "--json"}).out;
        QVERIFY2(json.contains(R"(["org.c","org.a","org.b"])"), qPrintable(json));
        QVERIFY(json.contains(R"("launchOrder":"manual")"));
    }

    // A newer version's order loses no set: the set launches alphabetically
    // here, the others read as they are, and the text stays until the user
    // chooses the set's order.
    void anUnknownLaunchOrderIsKept() {
        run({"create", "Newer", "org.plain", "org.editor"});
        run({"create", "Work", "org.editor"});
        run({"order", "Work", "manual"});
        // The stored JSON sits inside a quoted INI value, so its quotes carry backslashes in the
        // file. Only Newer is changed, because Work was switched to manual first and no longer
        // contains the text being replaced.
        damageSettings(R"(\"launchOrder\":\"alphabetical\")", R"(\"launchOrder\":\"byUse\")");
        const Result listed = run({"list"});
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.out, QStringLiteral("Newer\t2\tnever\nWork\t1\tnever\n"));
        // Creating a set makes the program write its sets again, which is the moment when an order
        // it does not know could be lost.
        QCOMPARE(run({"create", "Home", "org.plain"}).exitCode, 0);
        // The set was created with org.plain first, so this output shows the alphabetical fallback
        // and not the stored sequence.
        QCOMPARE(run({"launch", "Newer"}).out,
                 QStringLiteral("Launching org.editor\nLaunching org.plain\n"));
        QString json = run({"list", "--json"}).out;
        // One set for each order: byUse is still Newer's, manual is Work's, and alphabetical
        // belongs to the new Home.
        QCOMPARE(json.count(R"("launchOrder":"byUse")"), 1);
        QCOMPARE(json.count(R"("launchOrder":"manual")"), 1);
        QCOMPARE(json.count(R"("launchOrder":"alphabetical")"), 1);
        QCOMPARE(run({"order", "Newer", "manual"}).exitCode, 0);
        json = run({"list", "--json"}).out;
        QVERIFY2(!json.contains("byUse"), qPrintable(json));
        QCOMPARE(json.count(R"("launchOrder":"manual")"), 2);
    }

    // Error texts use @HOME@ because this function runs before init() has made the folder of the
    // row; the test puts the real path in. Some rows mix a good value with a bad one, since one
    // bad value must refuse the whole command. With two bad links, the message names the first.
    void configurationsTheSheetWouldRefuseAreNotStored_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("files to a links-only application")
            << QStringList{"org.browser", "--files", "notes.txt"}
            << "vantorelle: org.browser cannot open files\n";
        QTest::newRow("links to a files-only application")
            << QStringList{"org.editor", "--links", "example.com"}
            << "vantorelle: org.editor cannot open links\n";
        QTest::newRow("an application that opens nothing")
            << QStringList{"org.plain", "--links"}
            << "vantorelle: org.plain opens neither files nor links, or is not installed\n";
        QTest::newRow("not installed") << QStringList{"org.missing", "--files"}
                                       << "vantorelle: org.missing opens neither files nor links, "
                                          "or is not installed\n";
        QTest::newRow("a file it does not take")
            << QStringList{"org.editor", "--files", "notes.txt", "picture.png"}
            << "vantorelle: org.editor cannot open @HOME@/picture.png\n";
        QTest::newRow("a missing file") << QStringList{"org.editor", "--files", "gone.txt"}
                                        << "vantorelle: org.editor cannot open @HOME@/gone.txt\n";
        QTest::newRow("an unusable link")
            << QStringList{"org.browser", "--links", "example.com", "my site.com", " "}
            << "vantorelle: \"my site.com\" is not a usable link\n";
        QTest::newRow("a blank link") << QStringList{"org.browser", "--links", " \t "}
                                      << "vantorelle: \"\" is not a usable link\n";
    }
    void configurationsTheSheetWouldRefuseAreNotStored() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        writeFile("notes.txt");
        writeFile("picture.png", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
        run({"create", "Work", "org.editor", "org.browser", "org.plain"});
        const QString before = run({"list", "--json"}).out;
        const Result result = run(QStringList{"configure", "Work"} + args);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, error.replace("@HOME@", m_home->path()));
        // Comparing the complete JSON shows that no part of the refused command was stored, not
        // even the values that were fine.
        QCOMPARE(run({"list", "--json"}).out, before);
    }

    void testingAConfiguration() {
        run({"create", "Work", "org.editor", "org.browser"});
        const QString notes = writeFile("notes.txt");
        QCOMPARE(run({"configure", "Work", "org.editor", "--files", notes}).exitCode, 0);
        QCOMPARE(run({"configure", "Work", "org.browser", "--links", "example.com"}).exitCode, 0);
        QCOMPARE(run({"test", "Work", "org.browser"}).exitCode, 0);

        // The file goes only after it was configured, as configure refuses a missing one. The
        // message from test then gives the bare file name without its folder.
        QVERIFY(QFile::remove(notes));
        const Result gone = run({"test", "Work", "org.editor"});
        QCOMPARE(gone.exitCode, 1);
        QCOMPARE(gone.err, QStringLiteral("File not found: notes.txt\n"));

        const Result unconfigured = run({"test", "Work", "org.other"});
        QCOMPARE(unconfigured.exitCode, 1);
        QCOMPARE(unconfigured.err,
                 QStringLiteral("vantorelle: org.other has no launch configuration in Work\n"));
    }

    // An entry that takes no links itself hands them to the handler of
    // their scheme; with none, the link is lost, and the launch says so.
    void aLinkNothingOpensFailsTheTestAndTheLaunch() {
        QFile entry(m_home->filePath("data/applications/org.nolinks.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The Exec line has no field code, so the application cannot be handed a link itself,
        // while the MimeType line claims the scheme and lets configure accept the link.
        entry.write("[Desktop Entry]\nType=Application\nName=No Links\nExec=true\n"
                    "MimeType=x-scheme-handler/vantorelle-none;\n");
        entry.close();
        run({"create", "Work", "org.nolinks"});
        QCOMPARE(run({"configure", "Work", "org.nolinks", "--links", "vantorelle-none:x"}).exitCode,
                 0);
        // Only the start of the message is fixed, up to the opening parenthesis. What follows in
        // it is left open.
        const QString lost = QStringLiteral("App set \"Work\": Could not open link "
                                            "\"vantorelle-none:x\" for org.nolinks: no "
                                            "application opens vantorelle-none:x (");
        const Result tested = run({"test", "Work", "org.nolinks"});
        QCOMPARE(tested.exitCode, 1);
        QVERIFY2(tested.err.startsWith(lost), qPrintable(tested.err));
        const Result launched = run({"launch", "Work"});
        QCOMPARE(launched.exitCode, 1);
        // A launch may print other lines first, so the message may stand at the start of the
        // output or right after a line end, but not in the middle of a line.
        QVERIFY2(launched.err.contains("\n" + lost) || launched.err.startsWith(lost),
                 qPrintable(launched.err));
    }

    // The unknown set is "work" beside an existing "Work", so the row also shows that names are
    // matched by case. A name of a single space counts as empty because names are trimmed.
    void publishedErrorsGoToStandardError_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken name")
            << QStringList{"create", "Work", "x"} << "An app set named \"Work\" already exists\n";
        QTest::newRow("no applications")
            << QStringList{"create", "New"} << "Please select at least one application\n";
        QTest::newRow("empty name")
            << QStringList{"create", " ", "x"} << "App set name cannot be empty\n";
        QTest::newRow("unknown set")
            << QStringList{"rename", "work", "Other"} << "App set not found\n";
        QTest::newRow("rename to taken") << QStringList{"rename", "Work", "Play"}
                                         << "An app set named \"Play\" already exists\n";
    }
    void publishedErrorsGoToStandardError() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        run({"create", "Work", "x"});
        run({"create", "Play", "x"});
        // Taken before the command and compared after it: a refused command has to leave the sets
        // as they were.
        const QString before = list();
        const Result result = run(args);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, error);
        QCOMPARE(list(), before);
    }

    void usageErrorsExitWithTwo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown subcommand") << QStringList{"frobnicate"};
        QTest::newRow("missing argument") << QStringList{"rename", "Work"};
        QTest::newRow("bad order") << QStringList{"order", "Work", "sideways"};
        QTest::newRow("applications for an alphabetical order")
            << QStringList{"order", "Work", "alphabetical", "x"};
        QTest::newRow("bad kind") << QStringList{"configure", "Work", "x", "--things", "a"};
    }
    // No set exists in this test, so rows that name Work show that the arguments are judged before
    // the set is looked up; otherwise they would end with 1 and not 2.
    void usageErrorsExitWithTwo() {
        QFETCH(QStringList, args);
        const Result result = run(args);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("Usage: vantorelle"), qPrintable(result.err));
    }

    // Without a subcommand the window opens; with no display to open it on, a clear refusal.
    void withoutADisplayNoWindow() {
        QProcessEnvironment environment = homeEnvironment(m_home->path());
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        // No window of the user's runs there, which this start would be handed to.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_home->filePath("no-bus"));
        // Without WAYLAND_DISPLAY a Wayland client falls back to a socket named wayland-0 in this
        // folder. The temporary home has none, so a desktop running on the machine is not found
        // that way.
        environment.insert("XDG_RUNTIME_DIR", m_home->path());
        const Result result = runProgram(QStringLiteral(VANTORELLE_BINARY), {}, environment);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err,
                 QStringLiteral("vantorelle: no display to open the window on; the "
                                "subcommands work without one (see vantorelle --help)\n"));
        // The subcommands still run there.
        QCOMPARE(runProgram(QStringLiteral(VANTORELLE_BINARY), {"list"}, environment).exitCode, 0);
    }

    void helpAndVersion() {
        const Result help = run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("vantorelle configure NAME APP_ID --files PATH..."));
        const Result version = run({"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith("vantorelle "));
    }

    // An empty "from" marks the row whose value is stored properly as data but does not decode as
    // sets. The other rows break the marker around the data in three ways: misspelt, left open,
    // and removed from the front. keptAsData tells which form the copy takes.
    void unreadableStoreIsReportedAndSetAside_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("keptAsData");
        const QString notData = "Failed to load app sets: Failed to decode app sets: the value "
                                "stored under \"appSets\" is not data\n";
        QTest::newRow("not a document")
            << QByteArray() << QByteArray()
            << "Failed to load app sets: Failed to decode app sets: type mismatch at [0].id: "
               "expected a string, found a number\n"
            << true;
        QTest::newRow("damaged marker")
            << QByteArray("@ByteArray(") << QByteArray("@ByteArrax(") << notData << false;
        QTest::newRow("no closing parenthesis")
            << QByteArray("])\"") << QByteArray("]\"") << notData << false;
        QTest::newRow("plain text")
            << QByteArray("\"@ByteArray(") << QByteArray("\"") << notData << false;
    }
    void unreadableStoreIsReportedAndSetAside() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, error);
        QFETCH(bool, keptAsData);
        if (from.isEmpty()) {
            QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
            QSettings settings(settingsFile(), QSettings::IniFormat);
            // Valid JSON whose id is a number where a string belongs, so reading the value
            // succeeds and decoding it fails.
            settings.setValue("appSets", QByteArray("[{\"id\":1}]"));
            settings.setValue("hasLaunched", true);
        } else {
            // The accented letter puts a character outside ASCII into the stored text, which the
            // copy compared at the end must preserve too.
            run({"create", "Café", "x"});
            run({"create", "B", "y"});
            damageSettings(from, to);
        }
        const QByteArray damaged = contentOf(settingsFile());
        const Result listed = run({"list"});
        QCOMPARE(listed.exitCode, 1);
        QCOMPARE(listed.out, QString());
        QCOMPARE(listed.err, error);
        // Listing reports the problem without touching the file; setting the value aside is left
        // to the first command that writes.
        QCOMPARE(contentOf(settingsFile()), damaged);

        // The change is made: the load failure is a warning naming the copy.
        const Result created = run({"create", "Fresh", "org.editor"});
        QCOMPARE(created.exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Fresh\t1\tnever\n"));
        const QStringList kept = settingsFolder().entryList({"appSets-unreadable-*.json"});
        QCOMPARE(kept.size(), 1);
        // The warning goes on after the load error on the same line, so the error's own line end
        // is cut off before the two are joined.
        QCOMPARE(created.err, "vantorelle: warning: " + error.chopped(1) +
                                  "; the unreadable sets were kept in " +
                                  settingsFolder().filePath(kept.first()) + '\n');
        // The value as it was: its bytes when it was data, else its text in the file.
        QByteArray value = damaged.mid(damaged.indexOf("appSets=") + 8);
        // The value begins right after the eight characters of appSets= and ends with its line;
        // what comes after belongs to other keys.
        value.truncate(value.indexOf('\n'));
        // Data is kept decoded, as a plain JSON document. A value that is no longer data is kept
        // as it stood in the file, with its quotes and escapes.
        const QByteArray expected = keptAsData ? QByteArray("[{\"id\":1}]") : value;
        QCOMPARE(contentOf(settingsFolder().filePath(kept.first())), expected);
    }

    void aFileThatCannotBeReadSaysSo() {
        QDir().mkpath(settingsFile()); // a folder in its place: unreadable even for root
        const QString cannotRead =
            "Failed to persist data: cannot read " + settingsFile() + ": not a regular file\n";
        const Result listed = run({"list"});
        QCOMPARE(listed.exitCode, 1);
        QCOMPARE(listed.err, "Failed to load app sets: " + cannotRead);
        const Result created = run({"create", "Work", "org.editor"});
        QCOMPARE(created.exitCode, 1);
        // The command reports both halves, first the load and then the save, and gives the same
        // cause for each. The check after it shows that the save stops at reading and never gets
        // as far as a write error.
        QVERIFY2(created.err.startsWith("Failed to load app sets: " + cannotRead +
                                        "Failed to save app sets: " + cannotRead),
                 qPrintable(created.err));
        QVERIFY(!created.err.contains("cannot write"));
        QVERIFY(QFileInfo(settingsFile()).isDir());
    }

    void bytesBeforeTheSettingsDoNotFailASave() {
        run({"create", "A", "x"});
        // Bytes no INI reader makes sense of, as a crash or another program leaves them.
        const QByteArray junk = QByteArray::fromHex("61778d6f00fd93928492f2fac680fcab17d5e81c"
                                                    "c93b66ef2698ff7011ff8b3b2d1efef3047231e1");
        // The damaged bytes go in front of good settings. Set A must still be read from behind
        // them, and B added, without the save being reported as failed.
        const QByteArray before = junk + contentOf(settingsFile());
        writeFile("config/vantorelle/vantorelle.conf", before);
        const Result created = run({"create", "B", "x"});
        QCOMPARE(created.exitCode, 0);
        QVERIFY2(!created.err.contains("Failed"), qPrintable(created.err));
        QCOMPARE(list(), QStringLiteral("A\t1\tnever\nB\t1\tnever\n"));
        // What the reader skipped is kept, whole.
        const QStringList kept = settingsFolder().entryList({"vantorelle-unreadable-*.conf"});
        QCOMPARE(kept.size(), 1);
        // Compared with the whole file, junk and settings together, so the copy must have been
        // taken before the new text replaced it.
        QCOMPARE(contentOf(settingsFolder().filePath(kept.first())), before);
    }

    void setsWithOneIdAreToldApart() {
        run({"create", "A", "x"});
        run({"create", "B", "y"});
        const QByteArray text = contentOf(settingsFile());
        // Matches the id key with the backslashes that its quotes carry in the INI file, and
        // captures the 36 characters of the identifier. The first match is A's and the second B's,
        // in stored order.
        const QRegularExpression id(R"re("id\\":\\"([0-9A-F-]{36})\\")re");
        auto ids = id.globalMatch(QString::fromUtf8(text));
        const QString first = ids.next().captured(1);
        const QString second = ids.next().captured(1);
        damageSettings(second.toUtf8(), first.toUtf8()); // B now repeats A's id
        // With the id shared, a command that looked its set up by id could change A, or both.
        // Renaming B and then deleting A must each affect one set.
        QCOMPARE(run({"rename", "B", "Bee"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("A\t1\tnever\nBee\t1\tnever\n"));
        QCOMPARE(run({"delete", "A"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Bee\t1\tnever\n"));
    }

    void parallelCommandsLoseNothing() {
        QStringList created;
        QList<QStringList> commands;
        for (int i = 1; i <= 20; ++i)
            commands.append({"create", QStringLiteral("P%1").arg(i), "org.editor"});
        // Twenty processes each read the sets, add one and write them back. Without mutual
        // exclusion, a later write would drop what another had just added.
        runTogether(commands);
        for (int i = 1; i <= 20; ++i)
            created.append(QStringLiteral("P%1\t1\tnever").arg(i));
        // Which process gets its turn first is not fixed, so both lists are sorted before they are
        // compared.
        QStringList listed = list().split('\n', Qt::SkipEmptyParts);
        listed.sort();
        created.sort();
        QCOMPARE(listed, created);

        // Deletions beside creations: nothing deleted comes back.
        commands.clear();
        QStringList expected;
        for (int i = 1; i <= 10; ++i) {
            commands.append({"delete", QStringLiteral("P%1").arg(i)});
            commands.append({"create", QStringLiteral("Q%1").arg(i), "org.editor"});
            // The commands delete P1 to P10 while Q1 to Q10 are created, so P11 to P20 and the ten
            // Q sets remain. A creation that wrote back an outdated list would bring a deleted P
            // back.
            expected.append(QStringLiteral("P%1\t1\tnever").arg(i + 10));
            expected.append(QStringLiteral("Q%1\t1\tnever").arg(i));
        }
        runTogether(commands);
        listed = list().split('\n', Qt::SkipEmptyParts);
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        // The last command to finish must have removed the lock file as well.
        QVERIFY(!QFileInfo::exists(settingsFolder().filePath("vantorelle.lock")));
    }

    // Only a live holder keeps a command waiting; what cannot be a lock is said at once, once.
    void aLockThatIsNotLiveIsTakenOverOrRefused_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("error"); // empty: taken over
        QTest::newRow("left by a killed command") << "dead" << QString();
        QTest::newRow("empty") << "empty" << QString();
        QTest::newRow("folder") << "folder"
                                << "vantorelle.lock is a folder, not a lock file";
        QTest::newRow("symbolic link") << "symlink"
                                       << "vantorelle.lock is a symbolic link, not a lock file";
    }
    void aLockThatIsNotLiveIsTakenOverOrRefused() {
        QFETCH(QString, planted);
        QFETCH(QString, error);
        const QString lockPath = settingsFolder().filePath("vantorelle.lock");
        QDir().mkpath(settingsFolder().path());
        if (planted == "dead") {
            // Running true to its end yields a process ID that was real a moment ago and now
            // belongs to no running process. The lock is then written in QLockFile's form: process
            // ID, program name and host name, one to a line. The host has to be this one, as an ID
            // says nothing about another machine.
            QProcess gone;
            gone.start("true", {});
            QVERIFY(gone.waitForStarted());
            const QByteArray deadPid = QByteArray::number(gone.processId());
            QVERIFY(gone.waitForFinished());
            writeFile("config/vantorelle/vantorelle.lock",
                      deadPid + "\nvantorelle\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        } else if (planted == "empty") {
            writeFile("config/vantorelle/vantorelle.lock", "");
        } else if (planted == "folder") {
            QVERIFY(QDir().mkpath(lockPath));
        } else {
            // The link's target has known content, so the test can show at the end that the
            // program did not write through the link.
            writeFile("elsewhere", "kept\n");
            QVERIFY(QFile::link(m_home->filePath("elsewhere"), lockPath));
        }
        const auto result = run({"create", "Work", "org.editor"});
        if (error.isEmpty()) {
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(list(), QStringLiteral("Work\t1\tnever\n"));
            // A lock taken over is also given back: no lock file stays behind for the next
            // command.
            QVERIFY(!QFileInfo::exists(lockPath));
            return;
        }
        QCOMPARE(result.exitCode, 1);
        // The reason must appear exactly once, although one command may need the lock for more
        // than one step.
        QCOMPARE(result.err.count(error), 1);
        QCOMPARE(list(), QString());
        if (planted == "symlink")
            QCOMPARE(contentOf(m_home->filePath("elsewhere")), QByteArray("kept\n"));
    }

    void aFullDiskChangesNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The identifier of 300 characters makes the new settings outgrow the 40 spare bytes that
        // the test allows, so the write must fail. Here that costs the command its purpose, hence
        // exit code 1, whereas the cache row expects 0.
        QTest::newRow("a set") << QStringList{"create", "Big", QString(300, u'x')}
                               << "config/vantorelle/vantorelle.conf" << QByteArray("appSets") << 1
                               << "Failed to save app sets: Failed to persist data: ";
        // The cache is a head start for the next scan: its failure is a warning.
        QTest::newRow("the catalogue")
            << QStringList{"apps", "--rescan"} << "cache/vantorelle/catalog.conf"
            << QByteArray("cached_installed_apps") << 0
            << "vantorelle: warning: Failed to save the application cache: ";
    }
    void aFullDiskChangesNothing() {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QByteArray, key);
        // Cuts out one key's line, starting with the line end before it. The second search starts
        // at 1 to step over that leading line end.
        const auto valueLine = [](const QByteArray& text, const QByteArray& key) {
            QByteArray line = text.mid(text.indexOf('\n' + key + '='));
            return line.left(line.indexOf('\n', 1));
        };
        run({"create", "Work", "org.editor"});
        // Creates the cache file, as the command above creates the settings, so both rows have an
        // earlier version to compare with. The entry installed next makes the following catalogue
        // longer than the one stored.
        run({"apps"});
        installEntry("org.newcomer.WithALongerName", "text/plain;");
        const QString path = m_home->filePath(file);
        const QByteArray before = contentOf(path);
        QVERIFY(!before.isEmpty());
        const Result result =
            runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(m_home->path()),
                       m_home->path(), before.size() + 40);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The run above allowed 40 bytes more than the file had. The expected "File too large" is
        // the system's error for passing a file size limit, which stands in for a full disk.
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message + "cannot write " + path + ": File too large\n"),
                 qPrintable(result.err));
        // Whatever else a command may write, the value it could not write is as it was.
        QCOMPARE(valueLine(contentOf(path), key), valueLine(before, key));
        // Makes sure that the comparison above was between real values and not between two empty
        // strings.
        QVERIFY(valueLine(before, key).size() > 100);
        // The pattern also matches names that continue after .conf, so a half-written temporary
        // file beside the original would raise the count above 1.
        QCOMPARE(QFileInfo(path).dir().entryList({"*.conf*"}, QDir::Files).size(), 1);
        QCOMPARE(list(), QStringLiteral("Work\t1\tnever\n"));
    }

    // A cache path that cannot hold the catalogue costs no command its change.
    void aCacheThatCannotBeWrittenIsAWarning_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("a folder") << QString();
        QTest::newRow("a link to a device") << QStringLiteral("/dev/null");
    }
    void aCacheThatCannotBeWrittenIsAWarning() {
        QFETCH(QString, target);
        const QString cache = m_home->filePath("cache/vantorelle/catalog.conf");
        // For the folder row the cache path itself becomes a folder. For the link row only its
        // parent is made, which leaves the name free for the link.
        QVERIFY(QDir().mkpath(target.isEmpty() ? cache : QFileInfo(cache).absolutePath()));
        if (!target.isEmpty())
            QVERIFY(QFile::link(target, cache));
        const Result scanned = run({"apps", "--rescan"});
        QCOMPARE(scanned.exitCode, 0);
        QVERIFY2(
            scanned.err.startsWith("vantorelle: warning: Failed to save the application cache: "),
            qPrintable(scanned.err));
        // One line in all: the warning is given once, and the scan's result still goes to standard
        // output.
        QCOMPARE(scanned.err.count('\n'), 1);
        QVERIFY(scanned.out.contains("org.editor\n"));
        // Editing commands must neither fail nor print a failure because of the cache, and what
        // they change has to be stored as usual.
        const Result created = run({"create", "Work", "org.editor"});
        QCOMPARE(created.exitCode, 0);
        QVERIFY2(!created.err.contains("Failed"), qPrintable(created.err));
        QCOMPARE(list(), QStringLiteral("Work\t1\tnever\n"));
        QCOMPARE(run({"rename", "Work", "Home"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Home\t1\tnever\n"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
