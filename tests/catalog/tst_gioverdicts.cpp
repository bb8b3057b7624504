// Compares the catalogue's reading of desktop entries with GIO's own on one
// fixture tree: which entries open as applications, and under which name.

#include "catalog/DesktopEntryCatalog.h"

#include <QDir>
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

QStringList fixtureIds() {
    QStringList ids;
    for (const char* folder : {"/home/applications", "/system/applications"}) {
        for (const QString& name : QDir(fixture + QLatin1String(folder)).entryList(QDir::Files)) {
            if (name.endsWith(QLatin1String(".desktop")))
                ids.append(name.chopped(8));
        }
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
    }
};

QTEST_GUILESS_MAIN(TestGioVerdicts)
#include "tst_gioverdicts.moc"
