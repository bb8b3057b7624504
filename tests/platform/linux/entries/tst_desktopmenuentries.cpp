/*
 * Has menu entries written for sets and checks them from outside: by the bytes in the file, by
 * desktop-file-validate and by what GIO reads back. The tests share one DesktopMenuEntries and one
 * temporary folder. reconcile takes the complete list of sets, so each call also clears away what
 * an earlier one left, and no test has to tidy up for the next.
 */
#include "platform/SetEntryNames.h"
#include "platform/linux/entries/DesktopMenuEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace {

const QUuid work = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
const QUuid home = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"));

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The desktop file IDs GIO lists, as a desktop's menu would.
QStringList gioApplications() {
    QStringList ids;
    // The caller owns both the list and a reference to each application in it, so both are
    // released together at the end.
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        ids.append(QString::fromUtf8(g_app_info_get_id(G_APP_INFO(item->data))));
        // The suffix lets one string comparison check that an entry is listed and also that it is
        // not hidden.
        if (g_app_info_should_show(G_APP_INFO(item->data)))
            ids.last() += QStringLiteral(" shown");
    }
    g_list_free_full(all, g_object_unref);
    return ids;
}

} // namespace

// The sets' entries in a data folder of the test's own, as GIO and the
// desktop's validator read them.
class TestDesktopMenuEntries : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<DesktopMenuEntries> m_entries;

    QString entryOf(const QUuid& id) { return m_entries->pathOf(id); }

private Q_SLOTS:
    void initTestCase() {
        // GIO reads its folders once, at its first use; TryExec looks on PATH.
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
        // GIO leaves out an entry whose TryExec program it cannot find, so a link to a harmless
        // command takes the program's name.
        QVERIFY(QFile::link(QStringLiteral("/bin/true"),
                            m_root.filePath(QStringLiteral("bin/vantorelle"))));
        // The system folders stay on the path, since desktop-file-validate is looked up there.
        qputenv("PATH", m_root.filePath(QStringLiteral("bin")).toUtf8() + ":/usr/bin:/bin");
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        // This folder is never created, which keeps the machine's own applications out of GIO's
        // list.
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        // Created only after the variables are set, because its folder must follow XDG_DATA_HOME.
        m_entries = std::make_unique<DesktopMenuEntries>();
        QCOMPARE(m_entries->folder(), m_root.filePath(QStringLiteral("data/applications")));
    }

    void anEntryIsWrittenValidAndListedByGio() {
        QCOMPARE(m_entries->reconcile({{work, QStringLiteral("Work Apps")}}), QString());
        const QString path = entryOf(work);
        QCOMPARE(QFileInfo(path).fileName(),
                 QStringLiteral(
                     "com.trovendale.Vantorelle.set-6f9619ff-8b86-d011-b42d-00c04fc964ff.desktop"));
        const QByteArray text = contentOf(path);
        QVERIFY(text.contains("\nName=Work Apps\n"));
        QVERIFY(text.contains("\nTryExec=vantorelle\n"));
        // The command holds the id in upper case while the file name has it in lower case. Both
        // come from the same QUuid, but the texts must not be compared with each other as they
        // stand.
        QVERIFY(
            text.contains("\nExec=vantorelle launch --id 6F9619FF-8B86-D011-B42D-00C04FC964FF\n"));
        QCOMPARE(SetEntryNames::launchCommand(work),
                 QStringLiteral("vantorelle launch --id 6F9619FF-8B86-D011-B42D-00C04FC964FF"));

        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is needed");
        QProcess validate;
        validate.start(validator, {path});
        QVERIFY(validate.waitForFinished());
        // The output must be empty as well, so a remark that leaves the exit code at 0 still fails
        // the test.
        QCOMPARE(QString::fromUtf8(validate.readAll()), QString());
        QCOMPARE(validate.exitCode(), 0);

        QVERIFY(gioApplications().contains(QStringLiteral(
            "com.trovendale.Vantorelle.set-6f9619ff-8b86-d011-b42d-00c04fc964ff.desktop shown")));
    }

    // The expected lines are what stands in the file, so "\\n" here means a backslash and the
    // letter n. A real line break would end the value early, and a plain leading space would be
    // dropped by the reader, which is why it is written as \s.
    void namesAreEscapedAndStillValid_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("line break")
            << QStringLiteral("Two\nLines") << QByteArray("Name=Two\\nLines");
        QTest::newRow("backslash") << QStringLiteral("A\\B") << QByteArray("Name=A\\\\B");
        QTest::newRow("leading space") << QStringLiteral(" Padded") << QByteArray("Name=\\sPadded");
        QTest::newRow("not Latin")
            << QStringLiteral("Работа ✓") << QStringLiteral("Name=Работа ✓").toUtf8();
    }
    void namesAreEscapedAndStillValid() {
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        QCOMPARE(m_entries->reconcile({{home, name}}), QString());
        // The line breaks on both sides pin the whole line, so nothing may precede the key or
        // follow the value.
        QVERIFY(contentOf(entryOf(home)).contains("\n" + line + "\n"));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entryOf(home)});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.exitCode(), 0);
        // GIO reads back the name as it was.
        GDesktopAppInfo* info =
            g_desktop_app_info_new_from_filename(QFile::encodeName(entryOf(home)).constData());
        QVERIFY(info);
        QCOMPARE(QString::fromUtf8(g_app_info_get_name(G_APP_INFO(info))), name);
        g_object_unref(info);
    }

    void renamedRewrittenAndGoneRemoved() {
        QCOMPARE(
            m_entries->reconcile({{work, QStringLiteral("Work")}, {home, QStringLiteral("Home")}}),
            QString());
        // The second set is missing from this list, and that alone must remove its file; the first
        // keeps its path and gets the new name.
        QCOMPARE(m_entries->reconcile({{work, QStringLiteral("Office")}}), QString());
        QVERIFY(contentOf(entryOf(work)).contains("\nName=Office\n"));
        QVERIFY(!QFile::exists(entryOf(home)));
        // A stray entry of a set that is gone is removed; other entries stay.
        const QString stray =
            m_entries->folder() + QStringLiteral("/com.trovendale.Vantorelle.set-gone.desktop");
        const QString other = m_entries->folder() + QStringLiteral("/org.example.Editor.desktop");
        // Both files have the same content, so only the file name can tell the program's own entry
        // from the other.
        for (const QString& path : {stray, other}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Desktop Entry]\nType=Application\nName=X\nExec=true\n");
        }
        // An empty list means that no sets are left, so every entry of the program's own goes,
        // including the one for "Office".
        QCOMPARE(m_entries->reconcile({}), QString());
        QVERIFY(!QFile::exists(stray));
        QVERIFY(!QFile::exists(entryOf(work)));
        QVERIFY(QFile::exists(other));
    }
};

// The guiless main creates no GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestDesktopMenuEntries)
#include "tst_desktopmenuentries.moc"
