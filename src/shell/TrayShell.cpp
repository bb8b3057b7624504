/*
 * Builds the tray's side of the window as a chain of objects that refer to one another: the host
 * carries the status bar, the menu bar manager works through that, and the binding joins the
 * manager to the window. The members are made in the order the header declares them, so a part
 * must stay declared after those it is built over.
 */
#include "TrayShell.h"

#include "platform/LineSink.h"
#include "platform/linux/bus/DesktopTrayHost.h"
#include "platform/linux/bus/FreedesktopNotifier.h"
#include "platform/linux/entries/XdgAutostartLoginItem.h"
#include "state/LaunchAtLoginManager.h"
#include "state/MenuBarManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PreferencesDialog.h"
#include "ui/tray/TrayStatusBar.h"
#include "ui/tray/TrayWindowBinding.h"

TrayShell::TrayShell(TrovendaleViewModel& viewModel, MainWindow& window, SettingsStore& settings,
                     std::function<void()> present)
    : m_host(DesktopTrayHost::forSession()), m_statusBar(std::make_unique<TrayStatusBar>(*m_host)),
      m_menuBar(std::make_unique<MenuBarManager>(viewModel, settings,
                                                 viewModel.services().notifications, *m_statusBar)),
      m_notifier(std::make_unique<FreedesktopNotifier>()),
      m_lines(std::make_unique<StandardOutputLines>()),
      m_loginItem(std::make_unique<XdgAutostartLoginItem>()),
      m_launchAtLogin(std::make_unique<LaunchAtLoginManager>(*m_loginItem, *m_lines)) {
    // Plain pointers for the dialog's maker below; the binding that holds it is destroyed before
    // either object.
    MenuBarManager* menuBar = m_menuBar.get();
    LaunchAtLoginManager* launchAtLogin = m_launchAtLogin.get();
    m_binding = std::make_unique<TrayWindowBinding>(
        window, *m_menuBar, viewModel.services().notifications, std::move(present),
        [menuBar, launchAtLogin](QWidget* parent) {
            return new PreferencesDialog(*menuBar, launchAtLogin, parent);
        });
    window.setNotifier(m_notifier.get());
}

TrayShell::~TrayShell() {
    // The tray item's menu refers to the window's commands: it goes first.
    m_binding.reset();
    // Goes while the status bar it refers to still exists.
    m_menuBar.reset();
}
