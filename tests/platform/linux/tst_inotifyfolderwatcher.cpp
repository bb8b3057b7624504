// The folder watcher over real inotify events in temporary folders.

#include "platform/linux/InotifyFolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stops the whole run through qFatal when the file cannot be opened or a byte is missing, so a
// count that stays too low is not caused by a lost write.
void write(const QString& path, const QByteArray& text = "[Desktop Entry]\nType=Application\n") {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The listing counts the descriptor it reads /proc/self/fd through, in each call alike, so
// differences between two calls stay exact. QDir::System is needed because the links of pipes,
// sockets and inotify instances lead to no existing file.
int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

struct Watched {
    QTemporaryDir first;
    QTemporaryDir second;
    int changes = 0;
    // Declared last, so destroyed first: the callback captures `this` and counts into `changes`,
    // and both temporary folders are deleted only after the watcher is gone.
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
        // With 5 changes counted, creating the sentinel makes 6 and removing it 7; the count then
        // goes back to 5, so callers compare their own changes only.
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
    // Each step is waited for before the next starts, so a wrong count points at one operation.
    // The closing settle() shows that no late sixth change follows.
    void oneChangePerEntryEdit() {
        Watched w;
        write(w.a("new.desktop")); // created and written: one change
        QTRY_COMPARE(w.changes, 1);
        QVERIFY(QFile::rename(w.a("new.desktop"), w.a("renamed.desktop")));
        QTRY_COMPARE(w.changes, 2);
        write(w.a("renamed.desktop"), "[Desktop Entry]\nName=Rewritten\n"); // in place
        QTRY_COMPARE(w.changes, 3);
        // Inotify reports a move as a departure from one folder and an arrival in the other; the
        // two must count as one.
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
        // The source folder is not watched, so only the arrival half of this move is seen, and it
        // must be enough.
        QVERIFY(QFile::rename(outside.filePath("in.desktop"), w.b("in.desktop")));
        QTRY_COMPARE(w.changes, 2);
        QVERIFY(QFile::link(w.b("in.desktop"), w.a("link.desktop")));
        QTRY_COMPARE(w.changes, 3);
        w.settle();
        QCOMPARE(w.changes, 3);
    }

    // No change can be waited for here, so settle() marks the point by which the earlier events
    // were read. The names cover another suffix, an upper-case suffix, a bare suffix and a folder.
    void otherFilesAreNoChange() {
        Watched w;
        write(w.a("mimeinfo.cache"));
        write(w.a("notes.DESKTOP"));
        write(w.a(".desktop"));
        QVERIFY(QDir(w.first.path()).mkdir("folder.desktop"));
        write(w.a("folder.desktop/inner.desktop")); // below the top level
        QVERIFY(QFile::remove(w.a("mimeinfo.cache")));
        w.settle();
        QCOMPARE(w.changes, 0);
    }

    void missingFoldersSkipped() {
        QTemporaryDir root;
        const QString missing = root.filePath("missing/applications");
        // Neither extra path exists at this moment, and they come first in the list, so skipping
        // them must not stop the folders behind them.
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
            // The event is still unread when the scope ends, so the watcher is destroyed with
            // input waiting.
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
        // One descriptor serves both folders: it is still open after the first folder has gone,
        // and the reset lowers the count by exactly one.
        const int before = openDescriptors();
        w.reset();
        QCOMPARE(openDescriptors(), before - 1);
    }
};

QTEST_GUILESS_MAIN(TestInotifyFolderWatcher)
#include "tst_inotifyfolderwatcher.moc"
