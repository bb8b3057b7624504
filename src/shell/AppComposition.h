#pragma once

#include "state/ViewModelServices.h"

#include <memory>

class AppStorage;
class DesktopEntryCatalog;
class InotifyFolderWatcherFactory;
class IniSettingsStore;
class NotificationCenter;
class SystemClock;

// The composition root: makes each process-wide service once, with its Linux
// implementation, and hands them to the view model.
class AppComposition {
public:
    struct Options {
        bool watchFolders = true;
        bool refreshCatalogAtStartUp = true;
    };

    AppComposition();
    ~AppComposition();

    ViewModelServices services(const Options& options);
    IniSettingsStore& settings() { return *m_settings; }

private:
    std::unique_ptr<IniSettingsStore> m_settings;
    std::unique_ptr<AppStorage> m_storage;
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<NotificationCenter> m_notifications;
    std::unique_ptr<DesktopEntryCatalog> m_catalog;
    std::unique_ptr<InotifyFolderWatcherFactory> m_watchers;
};
