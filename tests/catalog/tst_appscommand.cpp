// `vantorelle apps` and the unknown-identifier warnings of `create` and `add`,
// run as the real program over application folders of its own.

#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using Result = ProgramResult;

// QtTest runs each slot below on its own after init(), so no test sees another's folders, sets or
// cache. The slots start the built program through run() and judge it by exit code, standard
// output, standard error and the cache file it leaves behind.
class TestAppsCommand : public QObject {
    Q_OBJECT

private:
    // Replaced by init() before each test. Assigning the new folder destroys the old
    // QTemporaryDir, which deletes the previous test's files.
    std::unique_ptr<QTemporaryDir> m_home;

    // These three paths have to agree with the environment homeEnvironment() builds: tests write
    // entries here and expect the program to read them, and to cache what it found, below the same
    // home.
    QString userFolder() const { return m_home->filePath("data/applications"); }
    QString systemFolder() const { return m_home->filePath("system/applications"); }
    QString cacheFile() const { return m_home->filePath("cache/vantorelle/catalog.conf"); }

    // The name is written as given, so a backslash sequence stays two characters for the program
    // to undo. Exec is an absolute path, which keeps the entry independent of the search path. The
    // file is flushed and closed when the function returns, before a program run can read it.
    void writeEntry(const QString& folder, const QString& id, const QByteArray& name) {
        QFile file(folder + u'/' + id + QStringLiteral(".desktop"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=/bin/sh\nName=" + name + "\n");
    }

    // Every call is a new process, so only files under the home carry state from one run to the
    // next.
    Result run(const QStringList& args) {
        QProcessEnvironment env = homeEnvironment(m_home->path());
        // Makes the program prefer Name[fr], which is why the entry named Files is expected as
        // Fichiers.
        env.insert("LANGUAGE", "fr");
        // No session bus: a launch's errors are not shown as notifications.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_home->filePath("no-bus"));
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, env);
    }

    // Builds a new QSettings on each call, so the value comes from what the last child process
    // wrote. A missing file or key gives an empty array, which the tests take as "nothing cached".
    QByteArray cachedBytes() const {
        return QSettings(cacheFile(), QSettings::IniFormat)
            .value("cached_installed_apps")
            .toByteArray();
    }

private Q_SLOTS:
    // Lays out four applications in five files, since one ID stands in both folders. The counts of
    // 4 in later tests rest on this number. QtTest calls it before every test and before every
    // data row.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QDir().mkpath(userFolder());
        QDir().mkpath(systemFolder());
        writeEntry(systemFolder(), "org.example.Zoom", "zoom");
        writeEntry(systemFolder(), "org.example.Adobe", "Adobe");
        // The file holds a backslash and a "t", the desktop entry escape for a tab, so the name
        // the program reads contains a real tab.
        writeEntry(userFolder(), "org.example.Calendar", "calendar\\tweekly");
        // Same ID as the user's entry above. The user's folder comes first, so this name must not
        // turn up in a listing.
        writeEntry(systemFolder(), "org.example.Calendar", "System calendar");
        // Written by hand because writeEntry() knows only one Name line and this entry needs a
        // translated one too.
        QFile translated(systemFolder() + "/org.example.Files.desktop");
        QVERIFY(translated.open(QIODevice::WriteOnly));
        translated.write(
            "[Desktop Entry]\nType=Application\nExec=/bin/sh\nName=Files\nName[fr]=Fichiers\n");
    }

    void listsTheCatalogueAndCachesIt() {
        const Result result = run({"apps"});
        QCOMPARE(result.exitCode, 0);
        // Each line is name, tab, ID. The order ignores case: by character code "Fichiers" and
        // "zoom" would not stand on either side of "calendar" like this, as capitals come first.
        // The tab inside the calendar's name is printed as \t, so the only real tab in a line is
        // the one between the columns.
        QCOMPARE(result.out, QStringLiteral("Adobe\torg.example.Adobe\n"
                                            "calendar\\tweekly\torg.example.Calendar\n"
                                            "Fichiers\torg.example.Files\n"
                                            "zoom\torg.example.Zoom\n"));
        QVERIFY(!cachedBytes().isEmpty());
        QVERIFY(QSettings(cacheFile(), QSettings::IniFormat).contains("apps_last_update_time"));

        // This second run finds the cache the first one filled. Its output has to be the cached
        // bytes themselves plus a newline, not an equivalent document.
        const Result json = run({"apps", "--json"});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.out.toUtf8(), cachedBytes() + '\n');
        // The JSON text writes a slash as \/, so a local URL begins with file:\/\/ here.
        QVERIFY(json.out.contains(QStringLiteral("\"url\":\"file:\\/\\/")));
    }

    // The entry is added after the first run has cached the list. Plain `apps` must not show it;
    // --rescan must show it and also store it for later runs.
    void freshCacheServesUntilARescan() {
        QCOMPARE(run({"apps"}).exitCode, 0);
        const QByteArray cached = cachedBytes();
        writeEntry(systemFolder(), "org.example.New", "New");

        QCOMPARE(run({"apps", "--json"}).out.toUtf8(),
                 cached + '\n'); // the same records, ids and all
        QVERIFY(!run({"apps"}).out.contains("org.example.New"));
        const Result rescanned = run({"apps", "--rescan"});
        QCOMPARE(rescanned.exitCode, 0);
        QVERIFY(rescanned.out.contains(QStringLiteral("New\torg.example.New\n")));
        QVERIFY(cachedBytes().contains("org.example.New"));
    }

    void unreadableCacheIsScannedAgain() {
        QCOMPARE(run({"apps"}).exitCode, 0);
        {
            // The inner block matters: QSettings writes its changes at the latest when destroyed,
            // so the broken value is on disk before the next run starts.
            QSettings cache(cacheFile(), QSettings::IniFormat);
            // JSON cut off in the middle of a record, which cannot be parsed.
            cache.setValue("cached_installed_apps", QByteArray("[{\"id\":"));
        }
        const Result result = run({"apps"});
        QCOMPARE(result.exitCode, 0);
        // One line for each of the four IDs from init(), so the broken cache neither failed the
        // command nor emptied the list.
        QCOMPARE(result.out.count(u'\n'), 4);
        // The broken value starts with "[{" as well. Only together with the closing "}]" does this
        // show that a complete array replaced it.
        QVERIFY(cachedBytes().startsWith("[{"));
        QVERIFY(cachedBytes().endsWith("}]"));
    }

    // A FIFO would hold every command that scans or looks up an ID, /dev/zero
    // would be read until memory runs out.
    void entriesThatAreNotFilesToReadAreSkipped() {
        QVERIFY(::mkfifo(QFile::encodeName(systemFolder() + "/org.example.Fifo.desktop"), 0600) ==
                0);
        // The link has the right suffix but leads to a device, so the kind of file has to be
        // judged by the link's target.
        QVERIFY(QFile::link("/dev/zero", systemFolder() + "/org.example.Zero.desktop"));
        // A valid entry apart from its size: the comment line alone holds 1 MiB of padding, and
        // the lines before it push the file over the limit.
        QFile large(systemFolder() + "/org.example.Large.desktop");
        QVERIFY(large.open(QIODevice::WriteOnly));
        large.write("[Desktop Entry]\nType=Application\nExec=/bin/sh\nName=Large\n#" +
                    QByteArray(1024 * 1024, 'x') + "\n");
        // The file object lives until the end of the test, so without this the last buffered bytes
        // might not be on disk when the program runs.
        large.close();

        // Each command scans at its start (no catalogue is cached yet) or on request.
        const Result created =
            run({"create", "Hostile", "org.example.Fifo", "org.example.Zero", "org.example.Large"});
        // Unknown identifiers bring a warning, not a failure: the set is created with all three,
        // and the launch below relies on that.
        QCOMPARE(created.exitCode, 0);
        QVERIFY2(created.err.contains(QStringLiteral("no installed application has 3 of the "
                                                     "identifiers: ")),
                 qPrintable(created.err));
        // --verbose goes before the command name. The reasons for skipping are then found on
        // standard error, while standard output still has just the four good entries.
        const Result scanned = run({"--verbose", "apps", "--rescan"});
        QCOMPARE(scanned.exitCode, 0);
        QCOMPARE(scanned.out.count(u'\n'), 4);
        for (const char* line : {"org.example.Fifo.desktop: not a regular file",
                                 "org.example.Zero.desktop: not a regular file",
                                 "org.example.Large.desktop: larger than 1 MiB"})
            QVERIFY2(scanned.err.contains(systemFolder() + u'/' + QLatin1String(line)),
                     qPrintable(scanned.err));

        // None of the set's three identifiers can be started, so the exit code is 1, nothing is
        // announced on standard output and each identifier gets its own error line.
        const Result launched = run({"launch", "Hostile"});
        QCOMPARE(launched.exitCode, 1);
        QCOMPARE(launched.out, QString());
        QCOMPARE(launched.err.count(QStringLiteral(" is not installed\n")), 3);
    }

    // Hidden files are no entries, so "." and ".." are no IDs either.
    void hiddenNamesAreNoIdentifiers() {
        // With the suffix added these become "..desktop", "...desktop" and
        // ".org.example.Hidden.desktop". All three begin with a dot, which makes them hidden
        // files.
        for (const char* id : {".", "..", ".org.example.Hidden"})
            writeEntry(userFolder(), QLatin1String(id), "Hidden");
        QCOMPARE(run({"apps"}).out.count(u'\n'), 4);
        // The names are accepted into a set like other unknown identifiers, so that launch can be
        // asked to look them up.
        QCOMPARE(run({"create", "Dots", ".", "..", ".org.example.Hidden"}).exitCode, 0);
        const Result launched = run({"launch", "Dots"});
        QCOMPARE(launched.exitCode, 1);
        QCOMPARE(launched.out, QString());
        for (const char* id : {".", "..", ".org.example.Hidden"})
            QVERIFY2(
                launched.err.contains(QLatin1String(id) + QStringLiteral(" is not installed\n")),
                qPrintable(launched.err));
    }

    // Where Wine puts the entries of the programs it installs.
    void entriesInSubfolders() {
        // An entry's ID is its path below the application folder with each slash turned into a
        // dash: wine/Programs/Notepad.desktop becomes wine-Programs-Notepad.
        QVERIFY(QDir().mkpath(systemFolder() + "/wine/Programs"));
        writeEntry(systemFolder() + "/wine/Programs", "Notepad", "Notepad");
        const Result listed = run({"apps"});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.contains(QStringLiteral("Notepad\twine-Programs-Notepad\n")),
                 qPrintable(listed.out));
        const Result created = run({"create", "Wine", "wine-Programs-Notepad"});
        QCOMPARE(created.exitCode, 0);
        // An empty standard error means the ID built from the subfolder counts as installed.
        QCOMPARE(created.err, QString());
        const Result launched = run({"launch", "Wine"});
        QCOMPARE(launched.err, QString());
        QCOMPARE(launched.exitCode, 0);
        // The line shows the entry's name, not the ID the set holds.
        QCOMPARE(launched.out, QStringLiteral("Launching Notepad\n"));
    }

    // A desktop entry's name and file name reach the terminal escaped on
    // `apps`, `launch` and in error lines; `apps --json` keeps them as JSON does.
    void controlCharactersInEntriesAreEscaped_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("written"); // the Name line's value
        QTest::addColumn<QString>("name");       // as the entry means it
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownId");
        // Raw ESC and BEL bytes in the file. ESC is shown as \e and BEL, which has no short form
        // here, as \x07.
        QTest::newRow("OSC retitle in Name")
            << "org.example.Title" << QByteArray("\x1b]0;owned\x07") << "\x1b]0;owned\x07"
            << "\\e]0;owned\\x07"
            << "org.example.Title";
        // The file has a backslash and an "r", which reading turns into a carriage return.
        // Printing has to escape it again, so the shown form looks like the written one.
        QTest::newRow("escaped return in Name")
            << "org.example.Lines" << QByteArray("one\\rtwo") << "one\rtwo"
            << "one\\rtwo"
            << "org.example.Lines";
        // U+009B is the two bytes C2 9B in UTF-8. The literal is split because "2" is a hex digit
        // and would otherwise be taken into the \x escape before it.
        QTest::newRow("C1 CSI in Name") << "org.example.Csi"
                                        << QByteArray("\xc2\x9b"
                                                      "2J")
                                        << QStringLiteral("\u009b2J") << "\\u009b2J"
                                        << "org.example.Csi";
        // The ID comes from the file name, so a control character there reaches the ID column.
        QTest::newRow("ESC in the file name")
            << "org.example.\x1b[2J" << QByteArray("Plain") << "Plain"
            << "Plain"
            << "org.example.\\e[2J";
    }
    void controlCharactersInEntriesAreEscaped() {
        QFETCH(QString, id);
        QFETCH(QByteArray, written);
        QFETCH(QString, name);
        QFETCH(QString, shownName);
        QFETCH(QString, shownId);
        QFile file(userFolder() + u'/' + id + QStringLiteral(".desktop"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Exec names `true`, which ends at once, so the launch below starts something harmless and
        // short.
        file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + written + "\n");
        // Closed here because the file object outlives the runs that follow, which must find the
        // whole entry on disk.
        file.close();

        const Result listed = run({"apps", "--rescan"});
        QVERIFY2(listed.out.contains(shownName + u'\t' + shownId + u'\n'), qPrintable(listed.out));
        const QString json = run({"apps", "--json"}).out;
        // The final newline is a control character itself and is taken off first. The rest may
        // contain none from 0x00 to 0x1f nor from 0x7f to 0x9f, so U+009B has to be escaped in the
        // JSON as well.
        for (const QChar c : json.chopped(1))
            QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f),
                     qPrintable(json));
        // Parsing the output again must give the unescaped ID and name, so nothing was lost or
        // changed for a JSON reader.
        bool found = false;
        for (const QJsonValue app : QJsonDocument::fromJson(json.toUtf8()).array())
            found = found || (app["bundleIdentifier"] == id && app["name"] == name);
        QVERIFY(found);

        // The set pairs the entry with an unknown ID. Standard output has to name only the one
        // that was launched.
        QCOMPARE(run({"create", "Set", id, "org.example.Gone"}).exitCode, 0);
        QCOMPARE(run({"launch", "Set"}).out, "Launching " + shownName + u'\n');
        // The unknown identifier comes from the command line, not from a file, and is escaped in
        // the same way.
        QCOMPARE(run({"create", "Gone", "org.example.\x1b[2J\x07"}).err,
                 "vantorelle: warning: no installed application has the identifier "
                 "\"org.example.\\e[2J\\x07\"\n");
        QVERIFY(run({"launch", "Gone"}).err.contains("org.example.\\e[2J\\x07 is not installed\n"));
    }

    void logLinesAreEscaped() {
        // A FIFO is used because it is certain to be skipped with a log line that contains its
        // path, and so the control characters in its name.
        const QString fifo = systemFolder() + "/org.example.\x1b]0;owned\x07.desktop";
        QVERIFY(::mkfifo(QFile::encodeName(fifo), 0600) == 0);
        const Result scanned = run({"--verbose", "apps", "--rescan"});
        QCOMPARE(scanned.exitCode, 0);
        QVERIFY2(scanned.err.contains(systemFolder() +
                                      "/org.example.\\e]0;owned\\x07.desktop: not a regular file"),
                 qPrintable(scanned.err));
    }

    void badArguments() {
        // A wrong option ends with 2 and the usage line, apart from the 1 of a launch that could
        // start nothing.
        const Result result = run({"apps", "--all"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains(QStringLiteral("Usage: vantorelle apps [--json] [--rescan]")));
    }

    // The catalogue cached a moment ago does not know the entry yet; launch
    // finds it in the folders, and so does the warning.
    void anApplicationInstalledAMomentAgoIsNoUnknownIdentifier() {
        // Fills the cache first. Without it, the commands below would have to scan and would find
        // the new entry that way.
        QCOMPARE(run({"apps"}).exitCode, 0);
        QVERIFY(!cachedBytes().isEmpty());
        QCOMPARE(run({"create", "Work", "org.example.Zoom"}).err, QString());
        writeEntry(userFolder(), "org.example.New", "New");
        const Result added = run({"add", "Work", "org.example.New"});
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.err, QString());
        QCOMPARE(run({"create", "Other", "org.example.New"}).err, QString());
        // The lookup found the entry in the folders without rewriting the cache, which still lacks
        // it.
        QVERIFY(!cachedBytes().contains("org.example.New"));
    }

    void createAndAddWarnAboutUnknownIdentifiers() {
        const Result created = run({"create", "Work", "org.example.Zoom", "org.example.Gone"});
        QCOMPARE(created.exitCode, 0);
        QCOMPARE(created.err,
                 QStringLiteral("vantorelle: warning: no installed application has the "
                                "identifier \"org.example.Gone\"\n"));
        // Only the first argument names a set. "Other" is therefore an identifier, and an unknown
        // one. With the two from `create`, Work now holds 2 + 3 = 5, the number `list` shows.
        const Result added =
            run({"add", "Work", "org.example.Adobe", "Other", "org.example.Files"});
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.err, QStringLiteral("vantorelle: warning: no installed application has the "
                                           "identifier \"Other\"\n"));
        // Done all the same.
        QCOMPARE(run({"list"}).out, QStringLiteral("Work\t5\tnever\n"));
        // Many on one line: the first few and the count.
        QStringList many{"create", "Many", "org.example.Zoom"};
        // The remainder makes 1000 different names, each given twice. The warning counts a name
        // once: five are quoted and 1000 - 5 = 995 are left for "more".
        for (int i = 0; i < 2000; ++i)
            many.append(QStringLiteral("org.example.Gone%1").arg(i % 1000));
        const Result manyCreated = run(many);
        QCOMPARE(manyCreated.exitCode, 0);
        QCOMPARE(manyCreated.err,
                 QStringLiteral("vantorelle: warning: no installed application has 1000 of the "
                                "identifiers: \"org.example.Gone0\", \"org.example.Gone1\", "
                                "\"org.example.Gone2\", \"org.example.Gone3\", "
                                "\"org.example.Gone4\" and 995 more\n"));
        // Two names fit on the line, so both are quoted with no "more". The unknown identifiers
        // Work already holds are not mentioned again; the warning is about those just given.
        QCOMPARE(run({"add", "Work", "Another", "org.example.Away"}).err,
                 QStringLiteral("vantorelle: warning: no installed application has 2 of the "
                                "identifiers: \"Another\", \"org.example.Away\"\n"));
    }
};

// Needs only a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestAppsCommand)
#include "tst_appscommand.moc"
