#pragma once

#include <functional>
#include <memory>

class DesktopTrayHost;
class FreedesktopNotifier;
class LaunchAtLoginManager;
class MainWindow;
class MenuBarManager;
class SettingsStore;
class StandardOutputLines;
class TrayStatusBar;
class TrayWindowBinding;
class TrovendaleViewModel;
class XdgAutostartLoginItem;

// The window's life beside the tray: the tray item once the desktop has a
// tray, Preferences with the login item, and errors as desktop
// notifications while the window is hidden.
class TrayShell {
public:
    // `present` brings the window forward for "Open Vantorelle" and a click on the icon.
    TrayShell(TrovendaleViewModel& viewModel, MainWindow& window, SettingsStore& settings,
              std::function<void()> present);
    ~TrayShell();

    MenuBarManager& menuBar() { return *m_menuBar; }

private:
    std::unique_ptr<DesktopTrayHost> m_host;
    std::unique_ptr<TrayStatusBar> m_statusBar;
    std::unique_ptr<MenuBarManager> m_menuBar;
    std::unique_ptr<FreedesktopNotifier> m_notifier;
    std::unique_ptr<StandardOutputLines> m_lines;
    std::unique_ptr<XdgAutostartLoginItem> m_loginItem;
    std::unique_ptr<LaunchAtLoginManager> m_launchAtLogin;
    std::unique_ptr<TrayWindowBinding> m_binding;
};
