#include "ProgramRun.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Result = ProgramResult;

// Runs the real program over a settings folder of its own.
class TestCommandLine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

    QString settingsFile() const { return m_home->filePath("config/vantorelle/vantorelle.conf"); }

    Result run(const QStringList& args, const QString& workingDir = {}) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(m_home->path()),
                          workingDir.isEmpty() ? m_home->path() : workingDir);
    }

    QString list() { return run({"list"}).out; }

private Q_SLOTS:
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

    void installEntry(const QString& id, const QString& mimeTypes) {
        QFile entry(m_home->filePath("data/applications/" + id + ".desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true %U\n");
        if (!mimeTypes.isNull())
            entry.write("MimeType=" + mimeTypes.toUtf8() + "\n");
    }

    QString writeFile(const QString& relativePath, const QByteArray& content = "text\n") {
        const QString path = m_home->filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    void firstStartListsNothingAndStoresAnEmptyList() {
        const Result result = run({"list"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString());
        QCOMPARE(run({"list", "--json"}).out, QStringLiteral("[]\n"));
    }

    void editingRoundTrip() {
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
        QCOMPARE(run({"create", "Tab\there\nback\\slash", "x"}).exitCode, 0);
        QCOMPARE(list(), QStringLiteral("Tab\\there\\nback\\\\slash\t1\tnever\n"));
    }

    void configureStoresAbsolutePathsAndTrimmedLinks() {
        run({"create", "Work", "org.editor", "org.browser"});
        writeFile("docs/a b.txt");
        QCOMPARE(run({"configure", "Work", "org.editor", "--files", "a b.txt", "/etc/hosts"},
                     m_home->filePath("docs"))
                     .exitCode,
                 0);
        QCOMPARE(run({"configure", "Work", "org.browser", "--links", "  example.com \n"}).exitCode,
                 0);
        QCOMPARE(run({"order", "Work", "manual"}).exitCode, 0);
        const QString json = run({"list", "--json"}).out;
        const QString docs = m_home->filePath("docs/a b.txt").replace("/", "\\/");
        QVERIFY2(json.contains(docs), qPrintable(json));
        QVERIFY(json.contains(R"({"urls":{"_0":["example.com"]}})"));
        QVERIFY(json.contains(R"("launchOrder":"manual")"));
        QCOMPARE(run({"configure", "Work", "org.browser", "--links"}).exitCode, 0); // empty list
        QVERIFY(run({"list", "--json"}).out.contains(R"({"urls":{"_0":[]}})"));
    }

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
        QCOMPARE(run({"list", "--json"}).out, before);
    }

    void testingAConfiguration() {
        run({"create", "Work", "org.editor", "org.browser"});
        const QString notes = writeFile("notes.txt");
        QCOMPARE(run({"configure", "Work", "org.editor", "--files", notes}).exitCode, 0);
        QCOMPARE(run({"configure", "Work", "org.browser", "--links", "example.com"}).exitCode, 0);
        QCOMPARE(run({"test", "Work", "org.browser"}).exitCode, 0);

        QVERIFY(QFile::remove(notes));
        const Result gone = run({"test", "Work", "org.editor"});
        QCOMPARE(gone.exitCode, 1);
        QCOMPARE(gone.err, QStringLiteral("File not found: notes.txt\n"));

        const Result unconfigured = run({"test", "Work", "org.other"});
        QCOMPARE(unconfigured.exitCode, 1);
        QCOMPARE(unconfigured.err,
                 QStringLiteral("vantorelle: org.other has no launch configuration in Work\n"));
    }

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
        const QString before = list();
        const Result result = run(args);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, error);
        QCOMPARE(list(), before);
    }

    void usageErrorsExitWithTwo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no subcommand") << QStringList{};
        QTest::newRow("unknown subcommand") << QStringList{"frobnicate"};
        QTest::newRow("missing argument") << QStringList{"rename", "Work"};
        QTest::newRow("bad order") << QStringList{"order", "Work", "sideways"};
        QTest::newRow("bad kind") << QStringList{"configure", "Work", "x", "--things", "a"};
    }
    void usageErrorsExitWithTwo() {
        QFETCH(QStringList, args);
        const Result result = run(args);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("Usage: vantorelle"), qPrintable(result.err));
    }

    void helpAndVersion() {
        const Result help = run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("vantorelle configure NAME APP_ID --files PATH..."));
        const Result version = run({"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith("vantorelle "));
    }

    void unreadableStoreIsReportedAndSetAside() {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        {
            QSettings settings(settingsFile(), QSettings::IniFormat);
            settings.setValue("appSets", QByteArray("[{\"id\":1}]"));
            settings.setValue("hasLaunched", true);
        }
        const Result listed = run({"list"});
        QCOMPARE(listed.exitCode, 1);
        QCOMPARE(listed.err, QStringLiteral("Failed to load app sets: Failed to decode app sets: "
                                            "type mismatch at [0].id: expected a string, found a "
                                            "number\n"));
        const Result created = run({"create", "Fresh", "x"});
        QCOMPARE(created.exitCode, 1); // the start-up error is still reported
        QCOMPARE(list(), QStringLiteral("Fresh\t1\tnever\n"));
        const QStringList kept =
            QFileInfo(settingsFile()).dir().entryList({"appSets-unreadable-*"});
        QCOMPARE(kept.size(), 1);
        QFile copy(QFileInfo(settingsFile()).dir().filePath(kept.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("[{\"id\":1}]"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
