#pragma once

#include "state/ViewModelServices.h"

#include <QFuture>
#include <memory>

class AppStorage;
class DeferredDesktopSignals;
class DeferredWindowPlacer;
class DesktopServices;
class LoadedDesktop;
class DesktopApplicationCloser;
class DesktopMenuEntries;
class FolderAccess;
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
// implementation, and hands them to the view model. The desktop's parts (its
// signals, the placer) come from `desktop`, which may arrive after the start:
// until then they are asked through stand-ins that wait for them.
class AppComposition {
public:
    struct Options {
        bool watchFolders = true;
        bool refreshCatalogAtStartUp = true;
        bool saveAtFirstStart = true; // false for commands that only read
        bool readCatalogueCacheAtStart = true;
    };

    explicit AppComposition(QFuture<DesktopServices*> desktop);
    ~AppComposition();

    ViewModelServices services(const Options& options);
    IniSettingsStore& settings() { return *m_settings; }
    SystemClock& clock() { return *m_clock; }
    WorkspaceHelper& workspace() { return *m_workspace; }
    LaunchConfigRules& launchConfigRules() { return *m_launchConfigRules; }
    FolderAccess& folderAccess();
    // The session's placer once the desktop's parts are there, a stand-in before.
    WindowPlacer* placer();
    LoadedDesktop& desktop() { return *m_desktop; }

private:
    std::unique_ptr<IniSettingsStore> m_settings;
    std::unique_ptr<AppStorage> m_storage;
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<NotificationCenter> m_notifications;
    std::unique_ptr<DesktopEntryCatalog> m_catalog;
    std::unique_ptr<InotifyFolderWatcherFactory> m_watchers;
    // The workspace: launching, running applications, file access.
    std::unique_ptr<LaunchedProcesses> m_launched;
    std::unique_ptr<LoadedDesktop> m_desktop;
    std::unique_ptr<DeferredDesktopSignals> m_desktopSignals;
    std::unique_ptr<GioWorkspace> m_gioWorkspace;
    std::unique_ptr<ProcRunningApplications> m_running;
    std::unique_ptr<LocalFolderAccess> m_folderAccess;
    std::unique_ptr<StandardOutputLines> m_diagnosticLines;
    std::unique_ptr<LaunchLocks> m_launchLocks;
    std::unique_ptr<WorkspaceHelper> m_workspace;
    std::unique_ptr<DeferredWindowPlacer> m_placer; // none where windows cannot be placed
    std::unique_ptr<DesktopMenuEntries> m_menuEntries;
    std::unique_ptr<DesktopApplicationCloser> m_closer;
    std::unique_ptr<GioDefaultApplications> m_defaultApplications;
    std::unique_ptr<LaunchConfigRules> m_launchConfigRules;
};
