#include "TrayShell.h"

#include "platform/linux/DesktopTrayHost.h"
#include "platform/linux/FreedesktopNotifier.h"
#include "state/MenuBarManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PreferencesDialog.h"
#include "ui/tray/TrayStatusBar.h"
#include "ui/tray/TrayWindowBinding.h"

TrayShell::TrayShell(TrovendaleViewModel& viewModel, MainWindow& window, SettingsStore& settings)
    : m_host(DesktopTrayHost::forSession()), m_statusBar(std::make_unique<TrayStatusBar>(*m_host)),
      m_menuBar(std::make_unique<MenuBarManager>(viewModel, settings,
                                                 viewModel.services().notifications, *m_statusBar)),
      m_notifier(std::make_unique<FreedesktopNotifier>()) {
    MenuBarManager* menuBar = m_menuBar.get();
    m_binding = std::make_unique<TrayWindowBinding>(
        window, *m_menuBar, viewModel.services().notifications,
        [menuBar](QWidget* parent) { return new PreferencesDialog(*menuBar, nullptr, parent); });
    window.setNotifier(m_notifier.get());
}

TrayShell::~TrayShell() {
    // The tray item's menu refers to the window's commands: it goes first.
    m_binding.reset();
    m_menuBar.reset();
}
