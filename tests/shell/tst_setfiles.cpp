/*
 * Runs the built program to check how sets are written to files and read back, and how a set file
 * is recognised and opened. Before each test, init makes a new home with two installed
 * applications, while the MIME database is built once for all tests and used inside the test
 * process. The program's runs share nothing but the files in that home, so most tests create a
 * set, export it, sometimes alter the file, import it and read the stored sets again. The refusals
 * are checked for their message and for leaving the settings or the target as they were.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// vantorelle export and import, run as the real program over a settings folder of its own.
class TestSetFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;
    // Lives as long as the test object, unlike m_home, because the environment variables set in
    // initTestCase keep pointing into it.
    QTemporaryDir m_mimeData;

    ProgramResult run(const QStringList& args) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(m_home->path()),
                          m_home->path());
    }
    // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the calling
    // test goes on, so later failures may just follow from the first one printed.
    void succeed(const QStringList& args) {
        const ProgramResult result = run(args);
        QVERIFY2(result.exitCode == 0, qPrintable(args.join(' ') + ": " + result.err));
    }
    // For names relative to the home. QTemporaryDir gives an empty string for an absolute path, so
    // targets such as /dev/full are used without it.
    QString path(const QString& name) const { return m_home->filePath(name); }
    QString list() { return run({"list"}).out; }
    QJsonArray storedSets() {
        return QJsonDocument::fromJson(run({"list", "--json"}).out.toUtf8()).array();
    }
    // Returns the first set with exactly this name, or an empty object. Two missing sets would
    // compare as equal, so the tests check the names through list() before they compare contents.
    static QJsonObject named(const QJsonArray& sets, const QString& name) {
        for (const auto& set : sets) {
            if (set.toObject()["name"] == name)
                return set.toObject();
        }
        return {};
    }
    // Opening for writing empties an existing file. A caller may pass the altered content of the
    // same file, since that argument has been read in full before the file is opened.
    QString writeFile(const QString& name, const QByteArray& content) {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return file.fileName();
    }
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() {
        // The desktop's MIME database with nothing but the system's types and ours.
        QVERIFY(m_mimeData.isValid());
        QDir(m_mimeData.path()).mkpath("mime/packages");
        for (const QString& package :
             {QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
              QStringLiteral(VANTORELLE_MIME_PACKAGE)})
            QVERIFY(QFile::copy(
                package, m_mimeData.filePath("mime/packages/" + QFileInfo(package).fileName())));
        // These two change the test's own environment, for the QMimeDatabase that
        // setFilesHaveTheirOwnType uses in this process. They are set before it is first used.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_mimeData.path()));
        // A folder that is not created, so the types installed by the user running the test stay
        // out.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_mimeData.filePath("none")));
        // Turns the copied packages into the database that lookups read, so it has to follow the
        // copying.
        QCOMPARE(QProcess::execute("update-mime-database", {m_mimeData.filePath("mime")}), 0);
    }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QDir root(m_home->path());
        root.mkpath("data/applications");
        root.mkpath("system");
        QFile::link("/usr/share/mime", path("system/mime"));
        // Both entries accept files and https links through %U and their MimeType line. That lets
        // exportThenImport give a file to one and a link to the other.
        for (const QString id : {"org.editor", "org.browser"}) {
            QFile entry(path("data/applications/" + id + ".desktop"));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() +
                        "\nExec=true %U\nMimeType=text/plain;x-scheme-handler/https;\n");
        }
        writeFile("notes.txt", "notes\n");
    }

    void exportThenImport() {
        succeed({"create", "Work", "org.editor", "org.browser"});
        succeed({"configure", "Work", "org.editor", "--files", path("notes.txt")});
        succeed({"configure", "Work", "org.browser", "--links", "https://example.org/"});
        succeed({"create", "Sprint 12", "org.browser"});
        const QJsonArray originals = storedSets();
        succeed({"export", "--all", path("backup.vantorelle-set")});
        succeed({"export", "Work", path("work.vantorelle-set")});

        // One set's file is its transfer form, as standard output shows it too.
        const ProgramResult shown = run({"export", "Work"});
        // Standard output ends with a line break that the file does not have. Apart from that, the
        // two are the same bytes.
        QCOMPARE(shown.out.toUtf8(), contentOf(path("work.vantorelle-set")) + '\n');
        const QJsonObject work = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(work["name"].toString(), QStringLiteral("Work"));
        QVERIFY(work["creationDate"].isDouble()); // seconds, as the transfer form has them

        // Deleting just this set gives the import both cases at once: "Work" is taken and must be
        // renamed, "Sprint 12" is free again.
        succeed({"delete", "Sprint 12"});
        const ProgramResult restored = run({"import", path("backup.vantorelle-set")});
        QCOMPARE(restored.exitCode, 0);
        // The whole error output is compared, so the restored "Sprint 12" must not be mentioned.
        QCOMPARE(restored.err, QStringLiteral("vantorelle: a set named \"Work\" exists already; "
                                              "imported as \"Work 2\"\n"));
        // "Work" and "Work 2" are both taken by now, so this copy becomes "Work 3", at the end of
        // the list.
        succeed({"import", path("work.vantorelle-set")});
        // A free name is kept as it is, even one that ends in a number.
        QCOMPARE(list(), QStringLiteral("Work\t2\tnever\nWork 2\t2\tnever\nSprint 12\t1\tnever\n"
                                        "Work 3\t2\tnever\n"));

        const QJsonArray sets = storedSets();
        QSet<QString> ids;
        for (const QJsonArray& list : {originals, sets}) {
            for (const auto& set : list)
                ids.insert(set.toObject()["id"].toString());
        }
        // There are 2 sets before and 4 after, and 5 different identifiers among them. Only the
        // first "Work" is in both lists, so the restored "Sprint 12" has a new identifier too.
        QCOMPARE(ids.size(), originals.size() + sets.size() - 1); // the first Work is still there
        for (const QString copy : {"Work 2", "Work 3"}) {
            QCOMPARE(named(sets, copy)["launchConfigs"], named(originals, "Work")["launchConfigs"]);
            QCOMPARE(named(sets, copy)["applications"], named(originals, "Work")["applications"]);
        }
        QCOMPARE(named(sets, "Sprint 12")["applications"],
                 named(originals, "Sprint 12")["applications"]);
        // The comparisons above would also hold if both sides had lost their configurations. This
        // shows that the file's path really came through.
        QVERIFY(named(sets, "Work 2")["launchConfigs"]
                    .toArray()
                    .first()["action"]["files"]["_0"]
                    .toArray()
                    .contains(path("notes.txt")));
    }

    // A newer version's launch order comes in as it was written.
    void anUnknownLaunchOrderIsImportedAsItIs() {
        succeed({"create", "Newer", "org.editor"});
        succeed({"export", "Newer", path("newer.vantorelle-set")});
        // Rewrites the exported text with an order that the file did not have. The import must
        // keep the word, not refuse it or put the usual one in its place.
        writeFile("newer.vantorelle-set",
                  contentOf(path("newer.vantorelle-set")).replace("\"alphabetical\"", "\"byUse\""));
        succeed({"import", path("newer.vantorelle-set")});
        QCOMPARE(list(), QStringLiteral("Newer\t1\tnever\nNewer 2\t1\tnever\n"));
        QCOMPARE(named(storedSets(), "Newer 2")["launchOrder"].toString(), QStringLiteral("byUse"));
        // The set that was exported keeps its own order: the import adds a set and does not touch
        // the one with the same name.
        QCOMPARE(named(storedSets(), "Newer")["launchOrder"].toString(),
                 QStringLiteral("alphabetical"));
    }

    // An identifier without an installed application is a warning, not an error: the import exits
    // with 0 and the new set still counts two applications.
    void applicationsNotInstalledAreNamed() {
        succeed({"create", "Away", "org.editor", "org.gone"});
        succeed({"export", "Away", path("away.vantorelle-set")});
        const ProgramResult result = run({"import", path("away.vantorelle-set")});
        QCOMPARE(result.exitCode, 0);
        // Only the end is compared, because "Away" exists already and the notice about the new
        // name comes first.
        QVERIFY2(result.err.endsWith("vantorelle: warning: no installed application has the "
                                     "identifier \"org.gone\"\n"),
                 qPrintable(result.err));
        QCOMPARE(list(), QStringLiteral("Away\t2\tnever\nAway 2\t2\tnever\n"));
    }

    // The file column names one of the files that the test prepares for every row, except
    // "missing", which is never made. The messages give the place of the fault, with sets counted
    // from 0: [1] is the second set of the backup.
    void aFileThatIsRefusedAddsNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << "broken"
                                  << "data corrupted at the top level: the data is not "
                                     "valid JSON (unterminated object at offset 1)";
        QTest::newRow("a key missing") << "no-configs"
                                       << "key \"launchConfigs\" not found at the "
                                          "top level";
        QTest::newRow("a bad set in a backup")
            << "bad-second"
            << "type mismatch at [1].launchOrder: expected a string, found a number";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder";
        QTest::newRow("a FIFO") << "fifo"
                                << "it is not a regular file";
        QTest::newRow("too large") << "huge"
                                   << "it is larger than 16 MiB";
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
    }
    // A good file comes first on the command line and the refused one second. The good one must
    // not be imported either, so all files have to be checked before anything is stored.
    void aFileThatIsRefusedAddsNothing() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        succeed({"create", "Work", "org.editor"});
        succeed({"export", "Work", path("good.vantorelle-set")});
        QByteArray set = contentOf(path("good.vantorelle-set"));
        writeFile("broken", "{");
        // replace() works in place, so it is given a copy, and set stays whole for the backup
        // below.
        writeFile("no-configs", QByteArray(set).replace("\"launchConfigs\":[],", ""));
        // The first set of the backup is good and the second has a number as its launch order. A
        // program that stored sets while reading would have added the first.
        writeFile("bad-second",
                  "[" + set + "," + QByteArray(set).replace("\"alphabetical\"", "7") + "]");
        QDir(m_home->path()).mkdir("folder");
        // Nothing writes to this FIFO, so an ordinary blocking open for reading would wait
        // forever. The program has to refuse it without waiting.
        QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        // One MiB above the limit in the message. The file is only resized, not written, so its
        // length alone has to lead to the refusal.
        QFile huge(path("huge"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(17 * 1024 * 1024));
        // The raw settings file is compared, which would also reveal a rewrite that left the
        // listed sets the same.
        const QByteArray settings = contentOf(path("config/vantorelle/vantorelle.conf"));

        const ProgramResult result = run({"import", path("good.vantorelle-set"), path(file)});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, "vantorelle: nothing imported: " + path(file) + ": " + message + '\n');
        QCOMPARE(contentOf(path("config/vantorelle/vantorelle.conf")), settings);
    }

    void exportThatCannotBeWritten_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // The set is called "Work": names are matched with their case, so "work" is not found.
        QTest::newRow("no such set")
            << QStringList{"export", "work", "out"} << "App set not found\n";
        QTest::newRow("no such folder")
            << QStringList{"export", "Work", "gone/out"} << "vantorelle: cannot write gone/out: ";
    }
    void exportThatCannotBeWritten() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        succeed({"create", "Work", "org.editor"});
        const ProgramResult result = run(args);
        QCOMPARE(result.exitCode, 1);
        // Only the start is compared, since the system's own reason may follow the colon.
        QVERIFY2(result.err.startsWith(error), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(path(args.last())));
    }

    // The kernel resolves the path; what it finds decides: a regular file is
    // replaced whole, a FIFO, a device or a descriptor takes a stream and
    // stays what it is, anything else is refused.
    void exportWritesWhereThePathLeads_data() {
        // target picks the preparation and the checks in the test below. Some targets are the
        // argument itself, such as /dev/full, and the others describe what is put at "out".
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error"); // empty: written
        QTest::newRow("new file") << "new" << QString();
        QTest::newRow("regular file") << "regular" << QString();
        QTest::newRow("link to a regular file") << "link to regular" << QString();
        QTest::newRow("FIFO with a reader") << "fifo" << QString();
        QTest::newRow("FIFO without a reader") << "lonely fifo"
                                               << "no program is reading from it";
        QTest::newRow("link to /dev/null") << "link to null" << QString();
        QTest::newRow("/dev/full") << "/dev/full"
                                   << "No space left on device";
        QTest::newRow("device node") << "device node" << QString();
        QTest::newRow("standard output") << "/dev/stdout" << QString();
        QTest::newRow("dash") << "-" << QString();
        QTest::newRow("descriptor 3, appended to") << "/dev/fd/3" << QString();
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("dangling link") << "dangling"
                                       << "a link to a file that does not exist";
        QTest::newRow("link planted by another user in a sticky folder") << "planted"
                                                                         << "Permission denied";
    }
    void exportWritesWhereThePathLeads() {
        QFETCH(QString, target);
        QFETCH(QString, error);
        succeed({"create", "Work", "org.editor"});
        // The text that the other targets are compared with, taken from standard output. It is
        // checked to be a JSON array, so an empty result could not pass as the expected text.
        const QByteArray expected = run({"export", "--all", "/dev/stdout"}).out.toUtf8();
        QVERIFY(QJsonDocument::fromJson(expected).isArray());
        QString argument = path("out");
        QString written = path("out"); // where the text is read back from
        // Stays -1 where no reading end is opened, and both the guard and the read below test for
        // that.
        int reader = -1;
        // A failing check or a skip returns early, so closing is left to the guard.
        const auto cleanup = qScopeGuard([&reader] {
            if (reader >= 0)
                ::close(reader);
        });
        if (target == "regular") {
            writeFile("out", "old\n");
        } else if (target == "link to regular") {
            QDir().mkpath(path("dotfiles"));
            writeFile("dotfiles/out", "old\n");
            QVERIFY(QFile::link(path("dotfiles/out"), argument));
            written = path("dotfiles/out");
        } else if (target == "fifo" || target == "lonely fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(argument).constData(), 0600), 0);
            // O_NONBLOCK lets the reading end open at once without a writer. It has to be open
            // before the export runs, and the text then waits in the pipe until it is read below.
            // The "lonely fifo" skips this and so has no reader.
            if (target == "fifo")
                reader = ::open(QFile::encodeName(argument).constData(), O_RDONLY | O_NONBLOCK);
        } else if (target == "link to null") {
            QVERIFY(QFile::link("/dev/null", argument));
        } else if (target == "/dev/full" || target == "/dev/stdout" || target == "-") {
            argument = target;
        } else if (target == "device node") {
            if (::geteuid() != 0)
                QSKIP("making a device node takes root");
            QCOMPARE(
                ::mknod(QFile::encodeName(argument).constData(), S_IFCHR | 0666, makedev(1, 3)),
                0); // what /dev/null is
        } else if (target == "/dev/fd/3") {
            argument = target;
            // Text that has to survive: the export must add to it, not empty the file.
            writeFile("out", "kept\n");
        } else if (target == "folder") {
            QVERIFY(QDir().mkpath(argument));
        } else if (target == "dangling") {
            // "nowhere" is not created, so the link leads to nothing.
            QVERIFY(QFile::link(path("nowhere"), argument));
        } else if (target == "planted") {
            if (::geteuid() != 0)
                QSKIP("planting another user's link takes root");
            // The refusal comes from the kernel, which with this setting on does not follow
            // another user's link in a sticky folder that anyone can write to. With it off, there
            // is nothing to check.
            if (contentOf("/proc/sys/fs/protected_symlinks").trimmed() != "1")
                QSKIP("fs.protected_symlinks is off here: the kernel follows any link");
            QVERIFY(QDir().mkpath(path("shared")));
            // The 1 in 01777 is the sticky bit and 777 lets any user write. The kernel's rule
            // needs both.
            QCOMPARE(::chmod(QFile::encodeName(path("shared")).constData(), 01777), 0);
            writeFile("victim", "kept\n");
            argument = path("shared/out");
            // The link has to belong to somebody other than the folder's owner and the user who
            // follows it, here both root, so it is made under the user ID 65534.
            QCOMPARE(
                QProcess::execute("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                              "ln", "-s", path("victim"), argument}),
                0);
            written = path("victim");
        }

        ProgramResult result;
        // The shell opens "out" for appending as descriptor 3 and exec hands it on to the program.
        // In the command, $0 is the program and $1 the file.
        if (target == "/dev/fd/3")
            result = runProgram("sh",
                                {"-c", R"(exec "$0" export --all /dev/fd/3 3>>"$1")",
                                 QStringLiteral(VANTORELLE_BINARY), path("out")},
                                homeEnvironment(m_home->path()), m_home->path());
        else
            result = run({"export", "--all", argument});
        if (!error.isEmpty()) {
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.err.startsWith("vantorelle: cannot write " + argument + ": ") &&
                         result.err.contains(error),
                     qPrintable(result.err));
        } else {
            QVERIFY2(result.exitCode == 0, qPrintable(result.err));
            QCOMPARE(result.err, QString());
        }
        const QFileInfo after(argument);
        if (target == "new" || target == "regular" || target == "link to regular") {
            QCOMPARE(contentOf(written), expected);
            QCOMPARE(after.isSymLink(), target == "link to regular"); // the link is kept
            // Exactly one file of that name may be in the folder where the text ended up, also
            // when that folder is reached through the link.
            QCOMPARE(QDir(QFileInfo(written).path()).entryList(QDir::Files).count("out"), 1);
        } else if (target == "fifo" || target == "lonely fifo") {
            // One byte more than expected is asked for, so text that is too long shows up as a
            // different size.
            QByteArray received(expected.size() + 1, '\0');
            if (reader >= 0)
                received.truncate(::read(reader, received.data(), received.size()));
            // Without a reader, received keeps its size of one byte too many. The left side is
            // then false, which is what the "lonely fifo" has to give.
            QCOMPARE(received.size() == expected.size() && received == expected, target == "fifo");
        } else if (target == "/dev/stdout" || target == "-") {
            QCOMPARE(result.out.toUtf8(), expected);
        } else if (target == "/dev/fd/3") {
            QCOMPARE(contentOf(path("out")), "kept\n" + expected); // a stream: appended
        } else if (target == "planted") {
            // The export failed on the link, and the file it leads to has to be as it was.
            QCOMPARE(contentOf(written), QByteArray("kept\n"));
        }
        // A device, a FIFO, a folder or a link is never replaced by a regular file.
        struct stat status {};
        // stat follows the link, so this looks at the device itself. The FIFO check uses lstat,
        // which would report a link put in its place.
        if (target == "link to null" || target == "/dev/full" || target == "device node")
            QVERIFY(::stat(QFile::encodeName(argument).constData(), &status) == 0 &&
                    S_ISCHR(status.st_mode));
        if (target.contains("fifo"))
            QVERIFY(::lstat(QFile::encodeName(argument).constData(), &status) == 0 &&
                    S_ISFIFO(status.st_mode));
        if (target == "link to null" || target == "dangling" || target == "planted")
            QVERIFY(after.isSymLink());
        if (target == "folder")
            QVERIFY(after.isDir());
    }

    void setFilesHaveTheirOwnType() {
        succeed({"create", "Work", "org.editor"});
        succeed({"export", "Work", path("Work.vantorelle-set")});
        // Looked up in the database that initTestCase built, so the result does not depend on what
        // is installed for the user.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path("Work.vantorelle-set"));
        QCOMPARE(type.name(), QStringLiteral("application/x-vantorelle-set+json"));
        // As a subtype of JSON, a set file can still be opened by applications that declare only
        // JSON.
        QVERIFY(type.inherits(QStringLiteral("application/json")));
    }

    // The desktop opens a set file with `vantorelle FILE` (a path or a file URI),
    // which asks in the window; anything else is still a subcommand.
    void openingAFileAsksInTheWindow_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("error");
        // Without a display the program cannot open its window. This message therefore shows that
        // the argument was taken as a file to open and not as a subcommand.
        const QString noDisplay = "vantorelle: no display to open the window on";
        QTest::newRow("path") << "Work.vantorelle-set" << noDisplay;
        // The test creates neither this file nor the one above, so the missing display is reported
        // without any set having been read.
        QTest::newRow("file URI") << "file:///tmp/My%20Work.vantorelle-set" << noDisplay;
        QTest::newRow("a subcommand's typo") << "lst"
                                             << "vantorelle: unknown subcommand \"lst\"\n";
    }
    void openingAFileAsksInTheWindow() {
        QFETCH(QString, argument);
        QFETCH(QString, error);
        QProcessEnvironment environment = homeEnvironment(m_home->path());
        // QT_QPA_PLATFORM goes too, since a value such as offscreen would let the window open
        // without a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        const ProgramResult result =
            runProgram(QStringLiteral(VANTORELLE_BINARY), {argument}, environment, m_home->path());
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.contains(error), qPrintable(result.err));
    }

    // Too few or too many arguments exit with 2 and the subcommand's own usage line, whereas an
    // export or import that fails exits with 1.
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export nothing") << QStringList{"export"};
        QTest::newRow("export too much") << QStringList{"export", "Work", "a", "b"};
        QTest::newRow("import nothing") << QStringList{"import"};
    }
    void usage() {
        QFETCH(QStringList, args);
        const ProgramResult result = run(args);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("Usage: vantorelle " + args.first()), qPrintable(result.err));
    }
};

QTEST_GUILESS_MAIN(TestSetFiles)
#include "tst_setfiles.moc"
