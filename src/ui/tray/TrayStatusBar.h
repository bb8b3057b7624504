#pragma once

#include "platform/StatusBar.h"

class TrayHost;

// The desktop's tray through QSystemTrayIcon, used once a tray host is there.
class TrayStatusBar final : public StatusBar {
public:
    explicit TrayStatusBar(TrayHost& host) : m_host(host) {}
    std::unique_ptr<StatusItem> addItem(StatusItem::Handlers handlers) override;

private:
    TrayHost& m_host;
};
