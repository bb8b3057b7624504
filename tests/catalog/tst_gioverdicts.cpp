// Compares the catalogue's reading of desktop entries with GIO's own on one
// fixture tree, subfolders included: which entries open as applications,
// under which name, and which file the lookup of an ID finds.

#include "catalog/DesktopContext.h"
#include "catalog/DesktopEntryCatalog.h"
#include "catalog/EntryVerdict.h"
#include "platform/files/ApplicationFolderTree.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTest>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace {

const QString fixture = QStringLiteral(FIXTURES_DIR "/verdicts");

struct GioApp {
    bool shown;
    QString name;
};

// Every application GIO lists, by desktop file ID, with whether it would be shown.
QMap<QString, GioApp> gioApplications() {
    QMap<QString, GioApp> apps;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        GAppInfo* info = G_APP_INFO(item->data);
        // GIO's IDs keep the ".desktop" suffix.
        apps.insert(
            QString::fromUtf8(g_app_info_get_id(info)).chopped(8),
            {bool(g_app_info_should_show(info)), QString::fromUtf8(g_app_info_get_name(info))});
    }
    g_list_free_full(all, g_object_unref);
    return apps;
}

const QStringList fixtureFolders{fixture + QStringLiteral("/home/applications"),
                                 fixture + QStringLiteral("/system/applications")};

// The IDs of the fixture's entries, subfolders' joined with '-' as the
// Desktop Entry Specification has it.
QStringList fixtureIds() {
    QStringList ids;
    for (const QString& folder : fixtureFolders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            ids.append(QDir(folder).relativeFilePath(it.next()).chopped(8).replace(u'/', u'-'));
    }
    ids.removeDuplicates();
    return ids;
}

} // namespace

class TestGioVerdicts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // GIO keeps its folder list from first use: everything is set before that.
        qputenv("XDG_DATA_HOME", QFile::encodeName(fixture + QStringLiteral("/home")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(fixture + QStringLiteral("/system")));
        qputenv("XDG_CURRENT_DESKTOP", "Test:Second");
        qputenv("PATH", QFile::encodeName(fixture + QStringLiteral("/bin:/usr/bin:/bin")));
        qputenv("LANGUAGE", "de_DE:fr");
        QVERIFY(QFileInfo(fixture + QStringLiteral("/bin/tool")).isExecutable());
    }

    void verdictsAndNamesMatchGio() {
        const QMap<QString, GioApp> gio = gioApplications();
        QMap<QString, AppInfo> ours;
        for (const AppInfo& app : DesktopEntryCatalog::forEnvironment()->scanInstalledApps())
            ours.insert(app.bundleIdentifier, app);

        const QStringList ids = fixtureIds();
        QVERIFY(ids.size() > 50);
        QStringList disagreements;
        int shown = 0;
        for (const QString& id : ids) {
            if (DesktopEntryCatalog::isSkippedIdentifier(id))
                continue; // the catalogue's own rule, not GIO's
            const bool gioShows = gio.contains(id) && gio[id].shown;
            const bool weShow = ours.contains(id);
            shown += weShow;
            if (gioShows != weShow)
                disagreements.append(
                    QStringLiteral("%1: GIO %2, catalogue %3")
                        .arg(id, gioShows ? "shows" : "hides", weShow ? "shows" : "hides"));
            else if (weShow && gio[id].name != ours[id].name)
                disagreements.append(QStringLiteral("%1: GIO names it \"%2\", catalogue \"%3\"")
                                         .arg(id, gio[id].name, ours[id].name));
        }
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.join(u'\n')));
        QVERIFY(shown > 10);
        QVERIFY(shown < ids.size() - 10);
        for (const char* nested : {"wine-Programs-Notepad", "linked-Accessories-Calculator",
                                   "wine-user-nested", "wine-Programs-nested-override"})
            QVERIFY2(ours.contains(QLatin1String(nested)), nested);
    }

    // One file's verdict, as the workspace asks it, is GIO's for that file.
    void fileVerdictsMatchGio() {
        const DesktopContext context = DesktopContext::fromEnvironment();
        int opening = 0;
        int files = 0;
        for (const QString& folder : fixtureFolders) {
            QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
            while (it.hasNext()) {
                const QString path = it.next();
                GDesktopAppInfo* info =
                    g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData());
                const bool gioOpens = info && !g_desktop_app_info_get_is_hidden(info) &&
                                      g_app_info_should_show(G_APP_INFO(info));
                if (info)
                    g_object_unref(info);
                QVERIFY2(EntryVerdict::fileOpensAsBundle(path, context) == gioOpens,
                         qPrintable(path));
                opening += gioOpens;
                ++files;
            }
        }
        QVERIFY(opening > 10);
        QVERIFY(opening < files - 10);
    }

    // The lookup of an ID finds the file GIO finds, in subfolders too.
    void lookupFindsGiosFile() {
        int nested = 0;
        for (const QString& id : fixtureIds()) {
            const QByteArray gioId = QFile::encodeName(id + QStringLiteral(".desktop"));
            GDesktopAppInfo* info = g_desktop_app_info_new(gioId.constData());
            if (!info)
                continue; // GIO loads no application from it
            const QString gioPath = QFile::decodeName(g_desktop_app_info_get_filename(info));
            g_object_unref(info);
            QString ours;
            for (const QString& folder : fixtureFolders) {
                const UniqueFd descriptor = ApplicationFolderTree::open(folder);
                if (const QByteArray found = ApplicationFolderTree::find(descriptor.get(), id);
                    !found.isEmpty()) {
                    ours = folder + u'/' + QFile::decodeName(found);
                    break;
                }
            }
            // Where the winning copy does not load, GIO goes on to the next
            // folder; the catalogue lets that copy decide alone.
            GDesktopAppInfo* winner =
                g_desktop_app_info_new_from_filename(QFile::encodeName(ours).constData());
            if (!winner)
                continue;
            g_object_unref(winner);
            QCOMPARE(ours, gioPath);
            nested +=
                id.startsWith(QLatin1String("wine-")) || id.startsWith(QLatin1String("linked-"));
        }
        QVERIFY(nested >= 6);
    }
};

QTEST_GUILESS_MAIN(TestGioVerdicts)
#include "tst_gioverdicts.moc"
