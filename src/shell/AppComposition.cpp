#include "AppComposition.h"

#include "catalog/DesktopEntryCatalog.h"
#include "model/AppStorage.h"
#include "model/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemClock.h"
#include "platform/linux/IniSettingsStore.h"
#include "platform/linux/InotifyFolderWatcher.h"

AppComposition::AppComposition()
    : m_settings(IniSettingsStore::forCurrentUser()),
      m_storage(std::make_unique<AppStorage>(*m_settings)),
      m_clock(std::make_unique<SystemClock>()),
      m_notifications(std::make_unique<NotificationCenter>()),
      m_catalog(DesktopEntryCatalog::forEnvironment()),
      m_watchers(std::make_unique<InotifyFolderWatcherFactory>()) {
    m_settings->registerDefaults({{SettingsKeys::showInMenuBar, true},
                                  {SettingsKeys::minimizeAfterLaunch, false}});
}

AppComposition::~AppComposition() = default;

ViewModelServices AppComposition::services(const Options& options) {
    ViewModelServices services{*m_storage, *m_settings, *m_clock, *m_notifications};
    services.catalog = m_catalog.get();
    services.refreshCatalogAtStartUp = options.refreshCatalogAtStartUp;
    if (options.watchFolders)
        services.watcherFactory = m_watchers.get();
    return services;
}
