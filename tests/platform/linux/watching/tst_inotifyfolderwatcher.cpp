// The folder watcher over real inotify events in temporary folders.

#include "platform/linux/watching/InotifyFolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString& path, const QByteArray& text = "[Desktop Entry]\nType=Application\n") {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

struct Watched {
    QTemporaryDir first;
    QTemporaryDir second;
    int changes = 0;
    std::unique_ptr<FolderWatcher> watcher;

    explicit Watched(QStringList extraFolders = {}) {
        QStringList folders = extraFolders;
        folders << first.path() << second.path();
        watcher = InotifyFolderWatcherFactory().watch(folders, [this] { ++changes; });
    }
    QString a(const QString& name) const { return first.filePath(name); }
    QString b(const QString& name) const { return second.filePath(name); }
    // Waits for a sentinel change: every event before it has been read by then.
    void settle() {
        const int before = changes;
        write(a(QStringLiteral("zz-sentinel.desktop")));
        QTRY_COMPARE_WITH_TIMEOUT(changes, before + 1, 5000);
        QFile::remove(a(QStringLiteral("zz-sentinel.desktop")));
        QTRY_COMPARE_WITH_TIMEOUT(changes, before + 2, 5000);
        changes = before;
    }
};

} // namespace

class TestInotifyFolderWatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneChangePerEntryEdit() {
        Watched w;
        write(w.a("new.desktop")); // created and written: one change
        QTRY_COMPARE(w.changes, 1);
        QVERIFY(QFile::rename(w.a("new.desktop"), w.a("renamed.desktop")));
        QTRY_COMPARE(w.changes, 2);
        write(w.a("renamed.desktop"), "[Desktop Entry]\nName=Rewritten\n"); // in place
        QTRY_COMPARE(w.changes, 3);
        QVERIFY(QFile::rename(w.a("renamed.desktop"), w.b("moved.desktop"))); // across folders
        QTRY_COMPARE(w.changes, 4);
        QVERIFY(QFile::remove(w.b("moved.desktop")));
        QTRY_COMPARE(w.changes, 5);
        w.settle();
        QCOMPARE(w.changes, 5);
    }

    void threeQuickAdditionsAreThreeChanges() {
        Watched w;
        write(w.a("one.desktop"));
        write(w.b("two.desktop"));
        write(w.a("three.desktop"));
        QTRY_COMPARE(w.changes, 3);
        w.settle();
        QCOMPARE(w.changes, 3);
    }

    void entriesArrivingWhole() {
        Watched w;
        QTemporaryDir outside;
        // An atomic save: a temporary name renamed into place.
        write(w.a("entry.desktop.tmp-1234"));
        QVERIFY(QFile::rename(w.a("entry.desktop.tmp-1234"), w.a("entry.desktop")));
        QTRY_COMPARE(w.changes, 1);
        // Moved in from elsewhere, and a link to an entry (as Flatpak exports).
        write(outside.filePath("in.desktop"));
        QVERIFY(QFile::rename(outside.filePath("in.desktop"), w.b("in.desktop")));
        QTRY_COMPARE(w.changes, 2);
        QVERIFY(QFile::link(w.b("in.desktop"), w.a("link.desktop")));
        QTRY_COMPARE(w.changes, 3);
        w.settle();
        QCOMPARE(w.changes, 3);
    }

    void otherFilesAreNoChange() {
        Watched w;
        write(w.a("mimeinfo.cache"));
        write(w.a("notes.DESKTOP"));
        write(w.a(".desktop"));
        QVERIFY(QDir(w.first.path()).mkdir("folder.desktop"));
        write(w.a("folder.desktop/inner.desktop")); // a folder under an entry's name is not entered
        QVERIFY(QDir(w.first.path()).mkdir("empty")); // an empty subfolder holds no entry
        QVERIFY(QFile::remove(w.a("mimeinfo.cache")));
        w.settle();
        QCOMPARE(w.changes, 0);
    }

    void entriesInSubfolders() {
        Watched w;
        const auto* watcher = static_cast<InotifyFolderWatcher*>(w.watcher.get());
        QVERIFY(QDir(w.first.path()).mkpath("wine/Programs"));
        // Written before or after its folder is watched: one change either way.
        write(w.a("wine/Programs/Notepad.desktop"));
        QTRY_COMPARE(w.changes, 1);
        QTRY_VERIFY(watcher->watchedFolders().contains(w.a("wine/Programs")));
        write(w.a("wine/Programs/Paint.desktop"));
        QTRY_COMPARE(w.changes, 2);
        write(w.a("wine/Programs/Paint.desktop"), "[Desktop Entry]\nName=Rewritten\n");
        QTRY_COMPARE(w.changes, 3);
        QVERIFY(QFile::rename(w.a("wine/Programs/Paint.desktop"), w.a("wine/Paint.desktop")));
        QTRY_COMPARE(w.changes, 4);

        // Hidden folders and files are not the scan's, so no change.
        QVERIFY(QDir(w.first.path()).mkpath(".hidden/inner"));
        write(w.a(".hidden/inner/secret.desktop"));
        write(w.a("wine/.secret.desktop"));
        w.settle();
        QCOMPARE(w.changes, 4);

        // A folder arriving with entries is one change, and is watched from then on.
        QTemporaryDir outside;
        QVERIFY(QDir(outside.path()).mkpath("game/bin"));
        write(outside.filePath("game/bin/Game.desktop"));
        QVERIFY(QFile::rename(outside.filePath("game"), w.b("game")));
        QTRY_COMPARE(w.changes, 5);
        QTRY_VERIFY(watcher->watchedFolders().contains(w.b("game/bin")));
        write(w.b("game/bin/Editor.desktop"));
        QTRY_COMPARE(w.changes, 6);
        // Moved across the watched folders: one change.
        QVERIFY(QFile::rename(w.b("game"), w.a("game")));
        QTRY_COMPARE(w.changes, 7);
        QTRY_VERIFY(watcher->watchedFolders().contains(w.a("game/bin")));
        QVERIFY(!watcher->watchedFolders().contains(w.b("game/bin")));
        // Moved away: one change, and its watches end.
        QVERIFY(QFile::rename(w.a("game"), outside.filePath("game")));
        QTRY_COMPARE(w.changes, 8);
        QTRY_VERIFY(!watcher->watchedFolders().contains(w.a("game/bin")));
        write(outside.filePath("game/bin/Later.desktop"));
        // Removed with its entries: one change per entry, none for the folders.
        QVERIFY(QDir(w.a("wine")).removeRecursively());
        QTRY_COMPARE(w.changes, 10);
        w.settle();
        QCOMPARE(w.changes, 10);
        QCOMPARE(watcher->watchedFolders(), (QStringList{w.first.path(), w.second.path()}));
    }

    void linksToFoldersAreFollowedWithoutLoops() {
        QTemporaryDir outside;
        QVERIFY(QDir(outside.path()).mkpath("apps"));
        write(outside.filePath("apps/Linked.desktop"));
        Watched w;
        QVERIFY(QFile::link(outside.filePath("apps"), w.a("linked")));
        QTRY_COMPARE(w.changes, 1);
        // A link back up adds nothing to watch and no change.
        QVERIFY(QFile::link(w.first.path(), outside.filePath("apps/up")));
        w.settle();
        QCOMPARE(w.changes, 1);
        const auto* watcher = static_cast<InotifyFolderWatcher*>(w.watcher.get());
        QCOMPARE(watcher->watchedFolders(),
                 (QStringList{w.first.path(), w.second.path(), w.a("linked")}));
        write(outside.filePath("apps/Another.desktop"));
        QTRY_COMPARE(w.changes, 2);
        // The link removed: its entries are gone from the folder.
        QVERIFY(QFile::remove(w.a("linked")));
        QTRY_COMPARE(w.changes, 3);
        w.settle();
        QCOMPARE(w.changes, 3);
        QCOMPARE(watcher->watchedFolders(), (QStringList{w.first.path(), w.second.path()}));
    }

    // When the kernel's queue overflows, events are lost: one change, and the
    // subfolders that came meanwhile are watched all the same.
    void subfoldersAfterAnOverflow() {
        QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        QVERIFY(limit.open(QIODevice::ReadOnly));
        const int queued = limit.readAll().trimmed().toInt();
        if (queued <= 0 || queued > 200000)
            QSKIP("the event queue is too long to fill in a test");
        Watched w;
        for (int i = 0; i <= queued / 2; ++i)
            write(w.a(QString::number(i))); // created and closed: two events each
        QVERIFY(QDir(w.first.path()).mkpath("wine/Programs"));
        write(w.a("wine/Programs/Notepad.desktop"));
        const auto* watcher = static_cast<InotifyFolderWatcher*>(w.watcher.get());
        QTRY_VERIFY(watcher->watchedFolders().contains(w.a("wine/Programs")));
        QVERIFY(w.changes >= 1);
    }

    void missingFoldersSkipped() {
        QTemporaryDir root;
        const QString missing = root.filePath("missing/applications");
        Watched w({missing, root.filePath("not-a-folder")});
        write(root.filePath("not-a-folder"));
        const auto* watcher = static_cast<InotifyFolderWatcher*>(w.watcher.get());
        QCOMPARE(watcher->watchedFolders(), (QStringList{w.first.path(), w.second.path()}));
        write(w.b("entry.desktop"));
        QTRY_COMPARE(w.changes, 1);
    }

    void teardownClosesTheDescriptor() {
        const int before = openDescriptors();
        {
            Watched w;
            QVERIFY(openDescriptors() > before);
            write(w.a("pending.desktop"));
        }
        QCOMPARE(openDescriptors(), before);
    }

    void aFolderRemovedWhileWatched() {
        auto w = std::make_unique<Watched>();
        write(w->a("gone.desktop"));
        QTRY_COMPARE(w->changes, 1);
        QVERIFY(w->first.remove()); // its entry goes first: one more change
        QTRY_COMPARE(w->changes, 2);
        write(w->b("still.desktop"));
        QTRY_COMPARE(w->changes, 3);
        const int before = openDescriptors();
        w.reset();
        QCOMPARE(openDescriptors(), before - 1);
    }
};

QTEST_GUILESS_MAIN(TestInotifyFolderWatcher)
#include "tst_inotifyfolderwatcher.moc"
