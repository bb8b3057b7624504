#pragma once

#include "state/ViewModelServices.h"

#include <memory>

class AppStorage;
class DesktopApplicationCloser;
class DesktopMenuEntries;
class FolderAccess;
class DesktopSignals;
class GioDefaultApplications;
class LaunchConfigRules;
class GioWorkspace;
class LaunchedProcesses;
class LaunchLocks;
class LocalFolderAccess;
class ProcRunningApplications;
class StandardOutputLines;
class WindowPlacer;
class WorkspaceHelper;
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
        bool saveAtFirstStart = true; // false for commands that only read
        bool readCatalogueCacheAtStart = true;
    };

    AppComposition();
    ~AppComposition();

    ViewModelServices services(const Options& options);
    IniSettingsStore& settings() { return *m_settings; }
    SystemClock& clock() { return *m_clock; }
    WorkspaceHelper& workspace() { return *m_workspace; }
    LaunchConfigRules& launchConfigRules() { return *m_launchConfigRules; }
    FolderAccess& folderAccess();
    WindowPlacer* placer() { return m_placer.get(); }

private:
    std::unique_ptr<IniSettingsStore> m_settings;
    std::unique_ptr<AppStorage> m_storage;
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<NotificationCenter> m_notifications;
    std::unique_ptr<DesktopEntryCatalog> m_catalog;
    std::unique_ptr<InotifyFolderWatcherFactory> m_watchers;
    // The workspace: launching, running applications, file access.
    std::unique_ptr<LaunchedProcesses> m_launched;
    std::unique_ptr<DesktopSignals> m_desktopSignals;
    std::unique_ptr<GioWorkspace> m_gioWorkspace;
    std::unique_ptr<ProcRunningApplications> m_running;
    std::unique_ptr<LocalFolderAccess> m_folderAccess;
    std::unique_ptr<StandardOutputLines> m_diagnosticLines;
    std::unique_ptr<LaunchLocks> m_launchLocks;
    std::unique_ptr<WorkspaceHelper> m_workspace;
    std::unique_ptr<WindowPlacer> m_placer; // none where windows cannot be placed
    std::unique_ptr<DesktopMenuEntries> m_menuEntries;
    std::unique_ptr<DesktopApplicationCloser> m_closer;
    std::unique_ptr<GioDefaultApplications> m_defaultApplications;
    std::unique_ptr<LaunchConfigRules> m_launchConfigRules;
};
