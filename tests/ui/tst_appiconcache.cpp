/*
 * Points desktop entries at icon paths of different kinds and checks what AppIconCache draws for
 * them. Each row builds the target in one shared temporary folder, writes an entry that names it
 * and asks a new cache for the entry's icon. A row with a valid colour expects the decoded
 * picture, compared by its centre pixel. The other rows expect exactly the generic icon.
 */
#include "ui/controls/AppIconCache.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The icons of entries as the window draws them, from real files: an Icon=
// path is decoded from bytes read as a bounded regular file, so that
// nothing named there can hold the window.
class TestAppIconCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The rows share this one path, so the entry is written anew for each. The file is closed on
    // return, before the cache reads it. An empty path means it could not be opened.
    QString entryNaming(const QString& icon) {
        const QString path = m_dir.filePath("entry.desktop");
        QFile::remove(path);
        QFile entry(path);
        if (!entry.open(QIODevice::WriteOnly))
            return {};
        entry.write("[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\nIcon=" +
                    QFile::encodeName(icon) + '\n');
        return path;
    }
    // The middle is worked out from the image's own size, as QIcon may give a pixmap of another
    // size than the one asked for.
    static QColor centreOf(const QIcon& icon) {
        const QImage image = icon.pixmap(32, 32).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

private Q_SLOTS:
    void iconPathsAreReadOnlyAsRegularFiles_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QColor>("centre"); // invalid: the generic icon
        QTest::newRow("PNG") << "png" << QColor(Qt::red);
        QTest::newRow("SVG") << "svg" << QColor(Qt::blue);
        QTest::newRow("FIFO") << "fifo" << QColor();
        QTest::newRow("link to /dev/zero") << "zero" << QColor();
        QTest::newRow("folder") << "folder" << QColor();
        QTest::newRow("missing") << "missing" << QColor();
        QTest::newRow("not an image") << "text" << QColor();
        QTest::newRow("the entry itself a FIFO") << "fifo entry" << QColor();
    }
    void iconPathsAreReadOnlyAsRegularFiles() {
        QFETCH(QString, found);
        QFETCH(QColor, centre);
        // The name has no suffix ("icon-png"), so only the contents can tell the format.
        const QString icon = m_dir.filePath("icon-" + QString(found).replace(u' ', u'-'));
        QString entry = entryNaming(icon);
        if (found == "png") {
            QImage image(48, 48, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(icon, "PNG"));
        } else if (found == "svg") {
            QFile file(icon);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                       "<rect width='16' height='16' fill='#0000ff'/></svg>");
        } else if (found == "fifo") {
            // Opening a FIFO to read blocks until a writer comes, and here none does.
            QCOMPARE(::mkfifo(QFile::encodeName(icon).constData(), 0600), 0);
        } else if (found == "zero") {
            // This device never reaches an end, so an unbounded read would not return.
            QVERIFY(QFile::link("/dev/zero", icon));
        } else if (found == "folder") {
            QVERIFY(QDir().mkpath(icon));
        } else if (found == "text") {
            QFile file(icon);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image\n");
        } else if (found == "fifo entry") {
            // Here the icon path stays missing and the entry file itself is what could block.
            entry = m_dir.filePath("fifo.desktop");
            QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
        }
        AppIconCache cache;
        const QIcon drawn = cache.icon(entry); // returns: nothing waits for a writer
        if (centre.isValid())
            QCOMPARE(centreOf(drawn), centre);
        else
            QCOMPARE(drawn.pixmap(32, 32).toImage(),
                     AppIconCache::generic().pixmap(32, 32).toImage());
    }
};

QTEST_MAIN(TestAppIconCache)
#include "tst_appiconcache.moc"
