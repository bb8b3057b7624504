#include "AppComposition.h"

#include "DeferredDesktopSignals.h"
#include "DeferredWindowPlacer.h"
#include "LoadedDesktop.h"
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
#include "platform/linux/processes/DesktopApplicationCloser.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcRunningApplications.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "platform/linux/watching/InotifyFolderWatcher.h"
#include "platform/linux/x11/DisplaySession.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/WorkspaceHelper.h"

namespace {
// Where a window may be placed at all: the placer that arrives may still be none.
bool mayPlaceWindows() {
    // Read from the environment alone, so the answer is there before the desktop's parts arrive.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return DisplaySession::isX11(environment) || DisplaySession::isWayland(environment);
}

// In the user's private runtime folder, where no other user can reach or plant them.
std::unique_ptr<LaunchLocks> launchLocks(Clock& clock) {
    QString why;
    // An empty path means there is no private folder; `why` then carries the reason, and
    // LaunchLocks gets both and an empty path rather than "/launch" at the root of the file
    // system.
    const QString runtime = RuntimeFolder::privatePath(why);
    return std::make_unique<LaunchLocks>(
        runtime.isEmpty() ? QString() : runtime + QStringLiteral("/launch"), why, clock);
}

} // namespace

// Members are initialised in the order the header declares them, not the order of this list, and
// many take references to earlier ones: m_launched and m_desktopSignals must exist before
// m_running, and m_workspace needs five of the services above it. Moving a declaration in the
// header can therefore hand out a reference to something not yet built.
AppComposition::AppComposition(QFuture<DesktopServices*> desktop)
    : m_settings(IniSettingsStore::forCurrentUser()),
      m_storage(std::make_unique<AppStorage>(*m_settings)),
      m_clock(std::make_unique<SystemClock>()),
      m_notifications(std::make_unique<NotificationCenter>()),
      m_catalog(DesktopEntryCatalog::forEnvironment()),
      m_watchers(std::make_unique<InotifyFolderWatcherFactory>()),
      m_launched(std::make_unique<LaunchedProcesses>()),
      m_desktop(std::make_unique<LoadedDesktop>(std::move(desktop), *m_clock)),
      m_desktopSignals(std::make_unique<DeferredDesktopSignals>(*m_desktop)),
      m_gioWorkspace(std::make_unique<GioWorkspace>(*m_launched, m_desktopSignals.get())),
      m_running(std::make_unique<ProcRunningApplications>(*m_launched, m_desktopSignals.get())),
      m_folderAccess(std::make_unique<LocalFolderAccess>()),
      m_diagnosticLines(std::make_unique<StandardOutputLines>()),
      m_launchLocks(launchLocks(*m_clock)),
      // The window gives the folder panel; without one a refused file stays refused.
      m_workspace(std::make_unique<WorkspaceHelper>(
          WorkspaceHelperServices{*m_gioWorkspace, *m_running, *m_folderAccess, *m_clock,
                                  *m_diagnosticLines, nullptr, m_launchLocks.get()})),
      m_placer(mayPlaceWindows() ? std::make_unique<DeferredWindowPlacer>(*m_desktop) : nullptr),
      m_menuEntries(std::make_unique<DesktopMenuEntries>()),
      m_closer(std::make_unique<DesktopApplicationCloser>(*m_running, m_desktopSignals.get())),
      m_defaultApplications(std::make_unique<GioDefaultApplications>()),
      m_launchConfigRules(std::make_unique<LaunchConfigRules>(
          *m_workspace, *m_defaultApplications, *m_folderAccess, *m_diagnosticLines)) {
    m_settings->registerDefaults(
        {{SettingsKeys::showInMenuBar, true}, {SettingsKeys::minimizeAfterLaunch, false}});
    // Started last, when m_running, which it is given, and the other members are complete.
    m_desktop->start(*m_running);
}

AppComposition::~AppComposition() {
    // The desktop's parts first, as the running applications outlived the placer before.
    m_placer.reset();
    // The placer built on m_desktop is gone by now. The remaining members follow in reverse order
    // of declaration once this body ends.
    m_desktop.reset();
}

WindowPlacer* AppComposition::placer() {
    if (m_desktop->hasArrived())
        return m_desktop->placer();
    return m_placer.get();
}

FolderAccess& AppComposition::folderAccess() {
    return *m_folderAccess;
}

ViewModelServices AppComposition::services(const Options& options) {
    ViewModelServices services{*m_storage, *m_settings, *m_clock, *m_notifications};
    services.catalog = m_catalog.get();
    services.workspace = m_workspace.get();
    services.closer = m_closer.get();
    services.placer = placer();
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
