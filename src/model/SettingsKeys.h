#pragma once

#include <QString>

// Every key the program reads or writes in its settings.
namespace SettingsKeys {
inline const QString appSets = QStringLiteral("appSets");
inline const QString hasLaunched = QStringLiteral("hasLaunched");
inline const QString cachedInstalledApps = QStringLiteral("cached_installed_apps");
inline const QString appsLastUpdateTime = QStringLiteral("apps_last_update_time");
inline const QString showInMenuBar = QStringLiteral("ShowInMenuBar");
inline const QString minimizeAfterLaunch = QStringLiteral("MinimizeAfterLaunch");
} // namespace SettingsKeys
