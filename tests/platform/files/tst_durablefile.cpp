/*
 * Runs DurableFile against real files in temporary folders. The first test puts one kind of thing
 * at the path, writes to it once as a kept file and once as an export, and then compares the
 * result, the error text and what is left on disk with its table row. The second lets several
 * threads replace one file and checks that a single writer's content remains whole. Both rely on
 * POSIX calls for what Qt does not show, such as FIFOs and file modes.
 */
#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file that cannot be opened gives the same empty array as an empty file.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// Uses lstat, so a link is reported as a link and not as what it points to. Gives 0 when nothing
// is there.
mode_t typeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}
} // namespace

// The files the program keeps are replaced only when they are regular files;
// an export also streams into what takes a stream.
class TestDurableFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatIsFoundDecides_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("kept");     // a kept file is written
        QTest::addColumn<bool>("exported"); // an export is written
        QTest::addColumn<QString>("error"); // of the refused kind
        QTest::newRow("nothing") << "nothing" << true << true << QString();
        QTest::newRow("regular file") << "regular" << true << true << QString();
        QTest::newRow("link to a regular file") << "link" << true << true << QString();
        QTest::newRow("FIFO with a reader") << "fifo" << false << true << "not a regular file";
        QTest::newRow("link to /dev/null") << "null" << false << true << "not a regular file";
        QTest::newRow("folder") << "folder" << false << false << "it is a folder";
        QTest::newRow("dangling link") << "dangling" << false << false << "does not exist";
    }
    void whatIsFoundDecides() {
        QFETCH(QString, found);
        QFETCH(bool, kept);
        QFETCH(bool, exported);
        QFETCH(QString, error);
        for (const auto target :
             {DurableFile::Target::keptFile, DurableFile::Target::exportedFile}) {
            // A new folder for each target, so the kept-file write cannot change what the export
            // finds.
            QTemporaryDir dir;
            const QString path = dir.filePath("file");
            // The link's target lies in another folder than the link, so a replacement has to be
            // made there.
            const QString real = dir.filePath("dotfiles/file");
            int reader = -1;
            if (found == "regular" || found == "link") {
                QDir().mkpath(dir.filePath("dotfiles"));
                QFile file(found == "link" ? real : path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("old");
                file.close();
                // Adds up to mode 0640, which is compared after the write.
                QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup));
                if (found == "link")
                    QVERIFY(QFile::link(real, path));
            } else if (found == "fifo") {
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                // Opening for reading with O_NONBLOCK returns at once although no writer exists
                // yet; without it the test would hang here. The reader must be open before the
                // write, since a FIFO's writer needs one.
                reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            } else if (found == "null") {
                QVERIFY(QFile::link("/dev/null", path));
            } else if (found == "folder") {
                QVERIFY(QDir().mkpath(path));
            } else if (found == "dangling") {
                QVERIFY(QFile::link(dir.filePath("nowhere"), path));
            }
            const mode_t before = typeOf(path);
            QString why;
            const bool written = DurableFile::write(path, "new text", target, why);
            const bool expected = target == DurableFile::Target::keptFile ? kept : exported;
            QVERIFY2(written == expected, qPrintable(why));
            if (!written)
                QVERIFY2(why.startsWith("cannot write " + path + ": ") && why.contains(error),
                         qPrintable(why));
            // With nothing there beforehand the type goes from 0 to a regular file, so that row is
            // left out.
            if (found != "nothing")
                QCOMPARE(typeOf(path), before); // a link stays a link, a FIFO a FIFO
            if (found == "regular" || found == "link") {
                const QString replaced = found == "link" ? real : path;
                QCOMPARE(contentOf(replaced), QByteArray("new text"));
                struct stat status {};
                QCOMPARE(::stat(QFile::encodeName(replaced).constData(), &status), 0);
                // The mask drops the file type bits and leaves the permission bits.
                QCOMPARE(status.st_mode & 07777, mode_t(0640)); // its mode kept
                // One listed file means that no visible temporary file stays beside the replaced
                // one.
                QCOMPARE(QDir(QFileInfo(replaced).path()).entryList(QDir::Files).size(), 1);
            }
            if (found == "nothing")
                QCOMPARE(contentOf(path), QByteArray("new text"));
            if (reader >= 0) {
                char received[32] = {};
                const ssize_t n = ::read(reader, received, sizeof received);
                // An export leaves 8 bytes in the pipe. After a refusal read gives 0, or -1 on an
                // error, which qMax turns into an empty array.
                QCOMPARE(QByteArray(received, int(qMax<ssize_t>(n, 0))),
                         written ? QByteArray("new text") : QByteArray());
                ::close(reader);
            }
        }
    }

    // Writers on several threads (the catalogue cache is written on a worker) never mix.
    void writersOnThreadsEachReplaceWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("file");
        QList<QThread*> threads;
        for (int i = 0; i < 8; ++i) {
            // The captures are copies, so each thread keeps its own letter, 'a' to 'h', while the
            // loop moves on.
            threads.append(QThread::create([path, i] {
                for (int round = 0; round < 20; ++round) {
                    QString why;
                    DurableFile::replace(path, QByteArray(4096, char('a' + i)), why);
                }
            }));
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            // A thread must have finished before it is deleted; the limit is one minute for each.
            QVERIFY(thread->wait(60000));
            delete thread;
        }
        const QByteArray text = contentOf(path);
        QCOMPARE(text.size(), 4096);
        // Any of the eight may be last, so the test asks that all 4096 bytes equal the first.
        // Mixed writes would leave a second letter.
        QCOMPARE(text.count(text.front()), 4096);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"file"});
    }
};

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
