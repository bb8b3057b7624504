/*
 * Asks GioDefaultApplications for the default application of a MIME type in a small made-up XDG
 * tree. initTestCase() first points the environment into a temporary folder, then writes two
 * entries, their index and the user's choice, all before GIO is used. Each row then compares the
 * answer, a desktop ID without its .desktop ending.
 */
#include "platform/linux/launching/GioDefaultApplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// GIO's answer for a fixture world: two text editors, one chosen in mimeapps.list.
class TestGioDefaultApplications : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;

    void write(const QString& relativePath, const QByteArray& content) {
        const QString path = m_root.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private Q_SLOTS:
    void initTestCase() {
        // GIO reads these once, at its first use.
        qputenv("XDG_DATA_HOME", m_root.filePath("data").toUtf8());
        // The system folders point into the tree too, so that applications installed on the
        // machine cannot answer, for example for application/pdf.
        qputenv("XDG_DATA_DIRS", m_root.filePath("system").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root.filePath("system-config").toUtf8());
        // With a desktop named here, GIO would also look for that desktop's own mimeapps.list.
        qunsetenv("XDG_CURRENT_DESKTOP");
        // GIO drops entries whose program cannot be found, so Exec names a command that
        // practically every system has.
        const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=true %F\n";
        write("data/applications/org.first.Editor.desktop",
              entry + "Name=First\nMimeType=text/plain;image/png;\n");
        write("data/applications/org.second.Editor.desktop",
              entry + "Name=Second\nMimeType=text/plain;\n");
        // As update-desktop-database writes it: GIO finds handlers through this index.
        write("data/applications/mimeinfo.cache",
              "[MIME Cache]\ntext/plain=org.first.Editor.desktop;org.second.Editor.desktop;\n"
              "image/png=org.first.Editor.desktop;\n");
        // The index lists First before Second for text/plain, so an answer of Second shows that
        // this choice was followed.
        write("config/mimeapps.list",
              "[Default Applications]\ntext/plain=org.second.Editor.desktop\n");
    }

    void defaults_data() {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("chosen in mimeapps.list") << "text/plain"
                                                 << "org.second.Editor";
        QTest::newRow("the only handler") << "image/png"
                                          << "org.first.Editor";
        QTest::newRow("no handler") << "application/pdf"
                                    << "";
    }
    void defaults() {
        QFETCH(QString, mimeType);
        QFETCH(QString, expected);
        GioDefaultApplications defaults;
        // No answer becomes an empty string, which is what the "no handler" row expects.
        QCOMPARE(defaults.defaultApplicationFor(mimeType).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestGioDefaultApplications)
#include "tst_giodefaultapplications.moc"
