/*
 * Sets up a complete user under one root: the application tree, an environment that points into
 * it, a settings store with a filled catalogue cache, and random sets of the applications. The
 * order matters, because generating the tree empties the root and the sets draw on the scanned
 * applications.
 */
#include "GeneratedUser.h"

#include "EntryTreeGenerator.h"
#include "catalog/CatalogOrder.h"
#include "catalog/DesktopEntryCatalog.h"
#include "model/AppStorage.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/linux/settings/IniSettingsStore.h"

#include <QDateTime>

GeneratedUser generateUser(const QString& root, int appCount, int setCount, const SetNamer& name,
                           QProcessEnvironment& environment) {
    EntryTreeGenerator tree(root);
    tree.generate(appCount);
    const QString config = root + QStringLiteral("/config");
    const QString cache = root + QStringLiteral("/cache");
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    environment.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), tree.dataHome());
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), tree.dataDirs());
    environment.insert(QStringLiteral("PATH"), tree.searchPath());

    // Takes the tree's folders and search path directly, as the environment above is meant for a
    // child and does not affect this process.
    DesktopEntryCatalog catalog(
        {tree.dataHome() + QStringLiteral("/applications"), tree.entriesFolder()},
        DesktopContext{{"C"}, {}, tree.searchPath().toUtf8()});
    const QList<AppInfo> apps = sortedByName(catalog.scanInstalledApps());
    IniSettingsStore settings(config + QStringLiteral("/vantorelle/vantorelle.conf"),
                              cache + QStringLiteral("/vantorelle/catalog.conf"));
    settings.setValue(SettingsKeys::cachedInstalledApps, JsonText::write(RecordJson::encode(apps)));
    // Seconds since the epoch, with 600 added, so the stamp lies ten minutes ahead of the clock.
    settings.setValue(SettingsKeys::appsLastUpdateTime,
                      QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 1000.0 + 600);
    settings.setValue(SettingsKeys::hasLaunched, true);
    QList<AppSet> sets;
    // The fixed seed makes the sets repeatable.
    QRandomGenerator random(7);
    for (int i = 0; i < setCount; ++i) {
        QStringList ids;
        // 2 to 9 draws. The same application may be drawn twice, so a set can end up smaller once
        // duplicates are removed.
        const int size = 2 + int(random.bounded(8));
        for (int j = 0; j < size; ++j)
            ids << apps.at(int(random.bounded(qsizetype(apps.size())))).bundleIdentifier;
        ids.removeDuplicates();
        sets << AppSet::create(name(i, random), ids, QDateTime::currentDateTimeUtc());
    }
    AppStorage(settings).save(sets);
    QStringList appIds;
    for (const AppInfo& app : apps)
        appIds << app.bundleIdentifier;
    return {apps.size(), sets.size(), appIds};
}
