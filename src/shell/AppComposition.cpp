#include "AppComposition.h"

#include "catalog/DesktopEntryCatalog.h"
#include "model/AppStorage.h"
#include "model/SettingsKeys.h"
#include "platform/LaunchLocks.h"
#include "platform/LineSink.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemClock.h"
#include "platform/linux/entries/DesktopMenuEntries.h"
#include "platform/linux/instance/RuntimeFolder.h"
#include "platform/linux/launching/GioDefaultApplications.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/launching/LocalFolderAccess.h"
#include "platform/linux/placing/X11WindowPlacer.h"
#include "platform/linux/placing/kwin/KWinWindowPlacer.h"
#include "platform/linux/placing/sway/SwayWindowPlacer.h"
#include "platform/linux/processes/DesktopApplicationCloser.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "platform/linux/signals/DesktopSignals.h"
#include "platform/linux/watching/InotifyFolderWatcher.h"
#include "platform/linux/x11/DisplaySession.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/WorkspaceHelper.h"

namespace {
// How this session lets the program move other programs' windows: i3's IPC
// on i3, EWMH on any other X11 window manager; sway's IPC on sway; KWin's
// scripts on Plasma; none elsewhere (GNOME).
std::unique_ptr<WindowPlacer> placerForSession(ProcRunningApplications& running, Clock& clock) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (DisplaySession::isX11(environment)) {
        if (std::unique_ptr<WindowPlacer> i3 =
                SwayWindowPlacer::openOnI3(running, clock, environment))
            return i3;
        return X11WindowPlacer::open(running, clock, environment);
    }
    if (!DisplaySession::isWayland(environment))
        return nullptr;
    if (std::unique_ptr<WindowPlacer> sway = SwayWindowPlacer::open(running, clock, environment))
        return sway;
    return KWinWindowPlacer::open(running, clock, environment);
}

// In the user's private runtime folder, where no other user can reach or plant them.
std::unique_ptr<LaunchLocks> launchLocks(Clock& clock) {
    QString why;
    const QString runtime = RuntimeFolder::privatePath(why);
    return std::make_unique<LaunchLocks>(
        runtime.isEmpty() ? QString() : runtime + QStringLiteral("/launch"), why, clock);
}

} // namespace

AppComposition::AppComposition()
    : m_settings(IniSettingsStore::forCurrentUser()),
      m_storage(std::make_unique<AppStorage>(*m_settings)),
      m_clock(std::make_unique<SystemClock>()),
      m_notifications(std::make_unique<NotificationCenter>()),
      m_catalog(DesktopEntryCatalog::forEnvironment()),
      m_watchers(std::make_unique<InotifyFolderWatcherFactory>()),
      m_launched(std::make_unique<LaunchedProcesses>()),
      m_desktopSignals(std::make_unique<DesktopSignals>(*m_clock)),
      m_gioWorkspace(std::make_unique<GioWorkspace>(*m_launched, m_desktopSignals.get())),
      m_running(std::make_unique<ProcRunningApplications>(*m_launched, m_desktopSignals.get())),
      m_folderAccess(std::make_unique<LocalFolderAccess>()),
      m_diagnosticLines(std::make_unique<StandardOutputLines>()),
      m_launchLocks(launchLocks(*m_clock)),
      // The window gives the folder panel; without one a refused file stays refused.
      m_workspace(std::make_unique<WorkspaceHelper>(
          WorkspaceHelperServices{*m_gioWorkspace, *m_running, *m_folderAccess, *m_clock,
                                  *m_diagnosticLines, nullptr, m_launchLocks.get()})),
      m_placer(placerForSession(*m_running, *m_clock)),
      m_menuEntries(std::make_unique<DesktopMenuEntries>()),
      m_closer(std::make_unique<DesktopApplicationCloser>(*m_running, m_desktopSignals.get())),
      m_defaultApplications(std::make_unique<GioDefaultApplications>()),
      m_launchConfigRules(std::make_unique<LaunchConfigRules>(
          *m_workspace, *m_defaultApplications, *m_folderAccess, *m_diagnosticLines)) {
    m_settings->registerDefaults(
        {{SettingsKeys::showInMenuBar, true}, {SettingsKeys::minimizeAfterLaunch, false}});
}

AppComposition::~AppComposition() = default;

FolderAccess& AppComposition::folderAccess() {
    return *m_folderAccess;
}

ViewModelServices AppComposition::services(const Options& options) {
    ViewModelServices services{*m_storage, *m_settings, *m_clock, *m_notifications};
    services.catalog = m_catalog.get();
    services.workspace = m_workspace.get();
    services.closer = m_closer.get();
    services.placer = m_placer.get();
    // Commands that only read leave the entries as they find them.
    if (options.saveAtFirstStart)
        services.menuEntries = m_menuEntries.get();
    services.refreshCatalogAtStartUp = options.refreshCatalogAtStartUp;
    services.saveAtFirstStart = options.saveAtFirstStart;
    services.readCatalogueCacheAtStart = options.readCatalogueCacheAtStart;
    if (options.watchFolders)
        services.watcherFactory = m_watchers.get();
    return services;
}
