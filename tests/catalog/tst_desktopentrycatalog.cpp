/*
 * Checks which desktop entries a DesktopEntryCatalog lists, what each record holds, and that
 * looking up single IDs agrees with a full scan. Each test builds a Tree, a temporary pair of
 * application folders with a search path of its own, writes entries into it and then asks the
 * catalogue made from it. Files have to be written before the scan, and the Tree must outlive the
 * catalogue's use because its destructor deletes the folders. Results mostly pass through byId(),
 * which sorts them by ID and stops the run on a duplicate.
 */
#include "catalog/DesktopEntryCatalog.h"
#include "platform/files/ApplicationFolderTree.h"
#include "platform/files/EntryFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two application folders, the user's first, and a search path with one program.
class Tree {
public:
    // The program `tool` is what writeApp() entries run. It needs its execute permission, as an
    // entry whose program cannot be found on the search path is left out of a scan.
    Tree() {
        QDir root(m_root.path());
        root.mkpath("user/applications");
        root.mkpath("system/applications");
        root.mkpath("bin");
        QFile tool(m_root.filePath("bin/tool"));
        tool.open(QIODevice::WriteOnly);
        tool.write("#!/bin/sh\n");
        tool.close();
        tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    // Without a name these give the application folder itself, otherwise a path inside it. The
    // name may contain subfolders, but those must already exist when a file is written.
    QString user(const QString& name = {}) const { return folder("user", name); }
    QString system(const QString& name = {}) const { return folder("system", name); }

    // Ends the whole run on failure: a fixture that was only half written would make later
    // comparisons misleading.
    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the fixture");
    }
    // The extra lines follow the header directly and each needs its own newline. Without a Name
    // line the application is named after its ID.
    static void writeApp(const QString& path, const QByteArray& extraLines = {}) {
        write(path, "[Desktop Entry]\nType=Application\nExec=tool %U\n" + extraLines);
    }

    // No folders means the usual two, the user's first, and that order decides which copy of an ID
    // wins. The language "C" selects untranslated names. The search path is only this tree's bin
    // folder, so programs installed on the machine running the tests make no difference.
    DesktopEntryCatalog catalog(QStringList folders = {},
                                QList<QByteArray> languages = {"C"}) const {
        if (folders.isEmpty())
            folders = {user(), system()};
        DesktopContext context;
        context.languages = std::move(languages);
        context.searchPath = QFile::encodeName(m_root.filePath("bin"));
        return DesktopEntryCatalog(folders, context);
    }

    QString root() const { return m_root.path(); }

private:
    QString folder(const char* owner, const QString& name) const {
        const QString folder =
            m_root.filePath(QLatin1String(owner) + QStringLiteral("/applications"));
        return name.isEmpty() ? folder : folder + u'/' + name;
    }
    // Deletes the whole tree when the Tree goes out of scope, also when a test returns early on a
    // failed check.
    QTemporaryDir m_root;
};

// Turns a scan into a map so tests do not depend on the scan's order. keys() comes back sorted by
// character code, capitals before small letters, so expected lists have to be in that order. A
// repeated ID is fatal, because the map would silently keep just one of the two.
QMap<QString, AppInfo> byId(const QList<AppInfo>& apps) {
    QMap<QString, AppInfo> map;
    for (const AppInfo& app : apps) {
        if (map.contains(app.bundleIdentifier))
            qFatal("an identifier is listed twice");
        map.insert(app.bundleIdentifier, app);
    }
    return map;
}

} // namespace

class TestDesktopEntryCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first folder that has an ID settles it, even when its copy is not listed. The system's
    // copy is never a fallback.
    void firstFolderWinsAndDecidesAlone() {
        Tree tree;
        tree.writeApp(tree.user("both.desktop"), "Name=User copy\n");
        tree.writeApp(tree.system("both.desktop"), "Name=System copy\n");
        // A hidden copy in the user's folder takes the application away altogether, as does the
        // NoDisplay one below.
        tree.writeApp(tree.user("hidden.desktop"), "Hidden=true\n");
        tree.writeApp(tree.system("hidden.desktop"), "Name=Hidden by the user\n");
        tree.writeApp(tree.user("nodisplay.desktop"), "NoDisplay=true\n");
        tree.writeApp(tree.system("nodisplay.desktop"), "Name=Kept off the menu\n");
        // Not an application at all, yet it still keeps the valid system copy with the same ID out
        // of the list.
        tree.write(tree.user("broken.desktop"), "[Desktop Entry]\nType=Link\n");
        tree.writeApp(tree.system("broken.desktop"));
        tree.writeApp(tree.system("system-only.desktop"), "Name=System only\n");

        const auto apps = byId(tree.catalog().scanInstalledApps());
        QCOMPARE(apps.keys(), (QStringList{"both", "system-only"}));
        QCOMPARE(apps["both"].name, QStringLiteral("User copy"));
        // The URL leads to the copy that won, not just to any file with that ID.
        QCOMPARE(apps["both"].url, QUrl::fromLocalFile(tree.user("both.desktop")));
        QCOMPARE(apps["system-only"].url, QUrl::fromLocalFile(tree.system("system-only.desktop")));
    }

    void entriesLeftOut() {
        Tree tree;
        // Three of these contain Helper, Agent or Plugin with a capital and are listed, while the
        // small-letter forms further down are not. The comparison therefore respects case.
        const QStringList listed{"org.example.Helper", "org.example.Tool", "LinkedTool",
                                 "org.example.Agent", "org.example.Plugin"};
        for (const QString& id : listed)
            tree.writeApp(tree.system(id + ".desktop"));
        // A link to a regular file counts as an entry and takes its ID from the link's own name,
        // so the same file is listed as both org.example.Tool and LinkedTool.
        QFile::link(tree.system("org.example.Tool.desktop"), tree.user("LinkedTool.desktop"));
        // Helpers, plug-ins and agents, wherever the word stands in the ID.
        for (const char* id :
             {"org.example.helper", "org.example.plugin.Tool", "org.example.agent.Sync", "a.agent"})
            tree.writeApp(tree.system(QLatin1String(id) + ".desktop"));
        // Not entries: other suffixes, hidden names, folders.
        tree.writeApp(tree.system("Upper.DESKTOP"));
        tree.writeApp(tree.system("notes.txt"));
        tree.writeApp(tree.system(".hidden.desktop"));
        tree.writeApp(tree.system("tool.desktop.dpkg-new"));
        // The suffix alone is not enough: this is a folder with a matching name.
        QDir(tree.system()).mkdir("folder.desktop");
        // Not applications.
        tree.write(tree.system("link.desktop"),
                   "[Desktop Entry]\nType=Link\nURL=https://example.com\n");
        // A complete application entry, except that its program is not in the tree's bin folder.
        tree.write(tree.system("missing-program.desktop"),
                   "[Desktop Entry]\nType=Application\nExec=missing-program\n");
        // The literal is split because "E" is a hex digit and would otherwise become part of the
        // \x7f escape.
        tree.write(tree.system("garbage.desktop"), "\x7f"
                                                   "ELF\x02\x01");

        const auto apps = byId(tree.catalog().scanInstalledApps());
        QStringList expected = listed;
        // The list above is in reading order; keys() is sorted.
        expected.sort();
        QCOMPARE(apps.keys(), expected);
    }

    void onlyRegularFilesOfAtMostOneMebibyteAreRead() {
        Tree tree;
        const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=tool\n";
        // Fills a valid entry up to exactly the wanted size. The 2 stands for the "#" and the
        // newline around the padding, so the padding is a comment and only the size can decide.
        const auto padded = [&entry](qint64 size) {
            return entry + "#" + QByteArray(size - entry.size() - 2, 'x') + "\n";
        };
        // Literal sizes: the boundary is the documented 1 MiB, not whatever the constant says.
        tree.write(tree.system("largest.desktop"), padded(1048576));
        // One byte more than the largest file allowed.
        tree.write(tree.system("too-large.desktop"), padded(1048577));
        QVERIFY(::mkfifo(QFile::encodeName(tree.system("fifo.desktop")).constData(), 0600) == 0);
        // Links are followed, so the target decides: a device is no regular file although the link
        // looks like an entry.
        QVERIFY(QFile::link("/dev/zero", tree.system("zero.desktop")));
        // A FIFO in the user's folder still masks the system's copy: the winning copy decides.
        QVERIFY(::mkfifo(QFile::encodeName(tree.user("masked.desktop")).constData(), 0600) == 0);
        tree.writeApp(tree.system("masked.desktop"));

        // Path and reason of each expected warning. The system's masked.desktop is missing here
        // because it is never considered.
        const QList<QPair<QString, QLatin1String>> skipped{
            {tree.system("too-large.desktop"), QLatin1String("larger than 1 MiB")},
            {tree.system("fifo.desktop"), QLatin1String("not a regular file")},
            {tree.system("zero.desktop"), QLatin1String("not a regular file")},
            {tree.user("masked.desktop"), QLatin1String("not a regular file")}};
        // Has to be announced before the scan. QtTest also fails the test if an announced message
        // does not arrive, so this proves that each file is reported with the right reason.
        for (const auto& [path, why] : skipped)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("Skipping %1: %2").arg(path, why)));
        const auto apps = byId(tree.catalog().scanInstalledApps());
        QCOMPARE(apps.keys(), QStringList{"largest"});
    }

    // Builds IDs from paths in nested folders, then checks the scan against
    // ApplicationFolderTree::find(), which goes the other way from ID to path.
    void subfolders() {
        Tree tree;
        QDir(tree.system()).mkpath("wine/Programs/Accessories");
        QDir(tree.system()).mkpath(".hidden");
        QDir(tree.user()).mkpath("wine");
        tree.writeApp(tree.system("wine/Programs/Notepad.desktop"), "Name=Notepad\n");
        tree.writeApp(tree.system("wine/Programs/Accessories/Paint.desktop"));
        // A hidden folder hides everything in it, and a hidden file is left out even in a visible
        // folder.
        tree.writeApp(tree.system(".hidden/secret.desktop"));
        tree.writeApp(tree.system("wine/.secret.desktop"));
        // Across folders the first folder wins whatever the depth; within one,
        // the copy GIO's lookup tries first: the file before the subfolder.
        tree.writeApp(tree.system("programs-Notepad.desktop"), "Name=Top level\n");
        // One level deep, but its ID is wine-Programs-Accessories-Paint, the same as the system's
        // file two levels deeper. The dashes of a file name and those made from slashes cannot be
        // told apart in an ID.
        tree.writeApp(tree.user("wine/Programs-Accessories-Paint.desktop"), "Name=User's\n");
        // Links to folders are followed; a link back up ends there.
        QVERIFY(QFile::link(tree.system("wine/Programs"), tree.system("programs")));
        // Leads from inside wine/Programs back to the folder the scan began in. Following it would
        // go round without end.
        QVERIFY(QFile::link(tree.system(), tree.system("wine/Programs/up")));
        // A relative link, resolved from the wine folder that holds it, so it leads back to the
        // user's application folder.
        QVERIFY(QFile::link("..", tree.user("wine/parent")));

        const auto apps = byId(tree.catalog().scanInstalledApps());
        // Two real files under wine/Programs appear a second time under programs, the link to that
        // folder. The two links back up add nothing.
        QCOMPARE(apps.keys(),
                 (QStringList{"programs-Accessories-Paint", "programs-Notepad",
                              "wine-Programs-Accessories-Paint", "wine-Programs-Notepad"}));
        QCOMPARE(apps["wine-Programs-Notepad"].name, QStringLiteral("Notepad"));
        QCOMPARE(apps["wine-Programs-Notepad"].url,
                 QUrl::fromLocalFile(tree.system("wine/Programs/Notepad.desktop")));
        QCOMPARE(apps["wine-Programs-Accessories-Paint"].name, QStringLiteral("User's"));
        QCOMPARE(apps["programs-Notepad"].name, QStringLiteral("Top level"));

        // The lookup of each ID finds the file the scan listed.
        for (const AppInfo& app : apps) {
            QString found;
            for (const QString& folder : {tree.user(), tree.system()}) {
                // The descriptor owns the open folder and must stay alive during find(), which
                // works relative to it. The path returned is relative too, and empty when the
                // folder lacks the ID.
                const UniqueFd descriptor = ApplicationFolderTree::open(folder);
                const QByteArray path =
                    ApplicationFolderTree::find(descriptor.get(), app.bundleIdentifier);
                if (!path.isEmpty()) {
                    found = folder + u'/' + QFile::decodeName(path);
                    // Stops at the first folder that has the ID, the same precedence the scan
                    // uses.
                    break;
                }
            }
            QCOMPARE(found, app.url->toLocalFile());
        }
        // What the scan left out must not be reachable by ID either: hidden folders, hidden files
        // and paths through a link back up.
        const UniqueFd system = ApplicationFolderTree::open(tree.system());
        for (const char* id : {"hidden-secret", ".hidden-secret", "wine-.secret",
                               "wine-Programs-up-wine-Programs-Notepad"})
            QCOMPARE(ApplicationFolderTree::find(system.get(), QLatin1String(id)), QByteArray());
    }

    // Each row gives the lines after the entry's header and the name expected for German. The
    // longest file has about 1,000,000 bytes and so stays below the 1,048,576 byte limit;
    // otherwise it would be skipped rather than have its name cut.
    void names_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("name");
        QTest::newRow("localized") << QByteArray("Name=Files\nName[de]=Dateien\n") << "Dateien";
        QTest::newRow("untranslated") << QByteArray("Name=Files\nName[fr]=Fichiers\n") << "Files";
        // In the file, \s stands for a space and \t for a tab. The space at the front survives
        // because it is written as an escape.
        QTest::newRow("escapes undone") << QByteArray("Name=\\sFiles\\tTwo\n") << " Files\tTwo";
        QTest::newRow("no name") << QByteArray("Comment=No name\n") << "org.example.Files";
        // The byte E9 alone is not valid UTF-8. The whole name is given up for the ID instead of
        // being shown with a damaged character.
        QTest::newRow("name not UTF-8") << QByteArray("Name=Fil\xe9s\n") << "org.example.Files";
        // A long name is cut, between characters as shown, at a length a row can show.
        QTest::newRow("a megabyte long") << "Name=" + QByteArray(1000 * 1000, 'x') + '\n'
                                         << QString(256, u'x') + u'\u2026';
        // The "e" and its combining accent are two code units but one visible character, at
        // positions 256 and 257. Cutting at 256 would separate them, so both go and 255 letters
        // remain before the ellipsis.
        QTest::newRow("cut after a whole character")
            << "Name=" + QByteArray(255, 'x') + "e\xcc\x81" + QByteArray(100, 'y') + '\n'
            << QString(255, u'x') + u'\u2026';
        // Exactly at the limit of 256, so nothing is cut and no ellipsis is added.
        QTest::newRow("just short enough") << "Name=" + QByteArray(256, 'x') + '\n'
                                           << QString(256, u'x');
    }
    void names() {
        QFETCH(QByteArray, lines);
        QFETCH(QString, name);
        Tree tree;
        tree.writeApp(tree.system("org.example.Files.desktop"), lines);
        // Languages in order of preference. No row has a Name[de_DE], so Name[de] is found as the
        // second choice, and "C" stands for the plain Name.
        const auto apps = tree.catalog({}, {"de_DE", "de", "C"}).scanInstalledApps();
        // Checked first because the next line reads element 0, which an empty list does not have.
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps[0].name, name);
    }

    void recordsOfAScan() {
        Tree tree;
        tree.writeApp(tree.system("a.desktop"));
        tree.writeApp(tree.system("b.desktop"));
        // One catalogue object is scanned twice, so the check on identifiers below also covers
        // what it might keep between scans.
        DesktopEntryCatalog catalog = tree.catalog();
        const auto first = catalog.scanInstalledApps();
        const auto second = catalog.scanInstalledApps();
        QCOMPARE(first.size(), 2);
        QSet<QUuid> ids;
        for (const auto& scan : {first, second}) {
            for (const AppInfo& app : scan) {
                QVERIFY(!app.id.isNull());
                ids.insert(app.id);
                QVERIFY(!app.version.has_value());
                // The icon is derived from the path of the entry's file, so it can be compared
                // without any picture.
                QCOMPARE(app.icon, AppIcon::forFile(app.url->toLocalFile()));
            }
        }
        // Two applications in two scans. If a scan reused an identifier, the set would hold fewer
        // than 4.
        QCOMPARE(ids.size(), 4); // fresh identifiers at every scan
    }

    // Every name as Qt reads it: the ID decoded as a file name, the URL as
    // QUrl::fromLocalFile makes it.
    void namesAndUrlsOfAnyFolderAndFile_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("fileName");
        QTest::newRow("plain") << "apps" << QByteArray("org.example.Tool.desktop");
        // In a URL "#" would start a fragment and "?" a query, so both have to be encoded to
        // remain part of the path.
        QTest::newRow("blank, '#', '?'") << "my apps #1?" << QByteArray("a b#c?.desktop");
        // The name really contains "%25". It must not be decoded to "50%", so its percent sign is
        // encoded once more, giving "50%2525.desktop" in the URL.
        QTest::newRow("percent") << "100%" << QByteArray("50%25.desktop");
        QTest::newRow("not ASCII")
            << QStringLiteral("Anwendungen \u00e9") << QByteArray("caf\xc3\xa9.desktop");
        QTest::newRow("not UTF-8") << "apps" << QByteArray("caf\xe9.desktop");
        // These three bytes belong to the file name and must not be dropped as if they marked the
        // start of a text.
        QTest::newRow("byte order mark") << "apps" << QByteArray("\xef\xbb\xbftool.desktop");
    }
    void namesAndUrlsOfAnyFolderAndFile() {
        QFETCH(QString, folder);
        QFETCH(QByteArray, fileName);
        Tree tree;
        const QString applications = tree.root() + u'/' + folder + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(applications));
        const QByteArray path = QFile::encodeName(applications) + '/' + fileName;
        // Uses the system call with the raw bytes. QFile takes a QString, and a name that is not
        // UTF-8 would not survive the conversion there and back.
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(descriptor >= 0);
        const QByteArray text = "[Desktop Entry]\nType=Application\nExec=tool\n";
        QCOMPARE(::write(descriptor, text.constData(), size_t(text.size())), text.size());
        ::close(descriptor);

        const auto apps = tree.catalog({applications}).scanInstalledApps();
        QCOMPARE(apps.size(), 1);
        // Takes off ".desktop", 8 bytes, before decoding, so the cut does not depend on how many
        // characters the bytes become.
        QCOMPARE(apps[0].bundleIdentifier, QFile::decodeName(fileName.chopped(8)));
        const QString filePath = applications + u'/' + QFile::decodeName(fileName);
        QCOMPARE(apps[0].url, QUrl::fromLocalFile(filePath));
        // Compares the encoded text as well as the URL objects, since this is the form in which
        // the special characters have to be right.
        QCOMPARE(apps[0].url->toString(QUrl::FullyEncoded),
                 QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded));
        QCOMPARE(apps[0].icon, AppIcon::forFile(filePath));
    }

    void folderThatCannotBeListed() {
        Tree tree;
        tree.writeApp(tree.system("kept.desktop"));
        const QString missing = tree.root() + QStringLiteral("/missing/applications");
        // The program file from the Tree's constructor. Opening it as a folder fails with "Not a
        // directory", even for a user whom permissions would not stop.
        const QString file = tree.root() + QStringLiteral("/bin/tool");
        // A missing folder is normal and says nothing; one that cannot be
        // read is a debug line (shown with --verbose).
        static QStringList logged;
        // Static because a message handler is a plain function pointer: the lambda cannot capture
        // a local variable. It is cleared as it would keep its content if the test ran again.
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { logged.append(text); });
        const auto apps = tree.catalog({missing, file, tree.system()}).scanInstalledApps();
        // Put back before the first comparison. A failed QCOMPARE returns at once and would leave
        // the handler in place for the tests that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(
            logged,
            QStringList{QStringLiteral("Failed to read directory %1: Not a directory").arg(file)});
        // Neither of the first two folders stops the scan; the third is still read.
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps[0].bundleIdentifier, QStringLiteral("kept"));
    }

    // A launch looks up only its set's IDs: each finds what a scan would,
    // and whatever a scan leaves out is not found.
    void aLookUpFindsWhatTheScanFinds() {
        // Has a case for each way an ID can fail: hidden by the user, left out by its name,
        // without a program, or absent.
        Tree tree;
        QDir(tree.system()).mkpath("wine/Programs");
        tree.writeApp(tree.user("both.desktop"), "Name=User copy\n");
        tree.writeApp(tree.system("both.desktop"), "Name=System copy\n");
        tree.writeApp(tree.user("hidden.desktop"), "Hidden=true\n");
        tree.writeApp(tree.system("hidden.desktop"), "Name=Hidden by the user\n");
        tree.writeApp(tree.system("wine/Programs/Notepad.desktop"), "Name=Notepad\n");
        tree.writeApp(tree.system("org.example.helper.desktop"));
        tree.writeApp(tree.system("com.trovendale.Vantorelle.set-1.desktop"));
        tree.write(tree.system("missing-program.desktop"),
                   "[Desktop Entry]\nType=Application\nExec=missing-program\n");
        DesktopEntryCatalog catalog = tree.catalog();
        const auto scanned = byId(catalog.scanInstalledApps());
        // Fixes what the scan finds first, so the lookup below is compared with a known result.
        QCOMPARE(scanned.keys(), (QStringList{"both", "wine-Programs-Notepad"}));

        // "both" is asked for twice and must come back once. ".." and the name with slashes have
        // to find nothing: they are no IDs the scan could produce.
        const QStringList asked{"wine-Programs-Notepad",
                                "hidden",
                                "both",
                                "org.example.helper",
                                "com.trovendale.Vantorelle.set-1",
                                "missing-program",
                                "absent",
                                "..",
                                "../system/applications/both",
                                "both"};
        const QList<AppInfo> found = catalog.installedApps(asked);
        QCOMPARE(found.size(), 2); // in the order asked, each once
        // A sorted result would begin with "both", so this shows that the order asked for is kept.
        QCOMPARE(found[0].bundleIdentifier, QStringLiteral("wine-Programs-Notepad"));
        // Name, URL and icon have to equal the scan's. The id is only checked for being set, as it
        // is made anew and not tied to the application.
        for (const AppInfo& app : found) {
            const AppInfo& scan = scanned[app.bundleIdentifier];
            QCOMPARE(app.name, scan.name);
            QCOMPARE(app.url, scan.url);
            QCOMPARE(app.icon, scan.icon);
            QVERIFY(!app.id.isNull());
        }
        // Asking for nothing gives nothing; it does not mean "all applications".
        QVERIFY(catalog.installedApps({}).isEmpty());
    }

    void nothingFound() {
        // Both application folders exist but are empty, unlike the missing folder tested above.
        Tree tree;
        QVERIFY(tree.catalog().scanInstalledApps().isEmpty());
    }
};

// Supplies main() with a QCoreApplication, enough for these tests. The .moc file has to be
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestDesktopEntryCatalog)
#include "tst_desktopentrycatalog.moc"
