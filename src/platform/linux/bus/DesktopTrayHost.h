#pragma once

#include "platform/TrayHost.h"

#include <QDBusConnection>
#include <memory>

class QDBusServiceWatcher;
class StatusNotifierWatcher;
class XEmbedTrayWatch;

// The desktop's tray host: a StatusNotifierItem host, known through
// org.kde.StatusNotifierWatcher on the session bus, or in an X11 session an
// XEmbed tray. Once there, it counts as there for good: the toolkit's tray
// follows a host that restarts by itself.
class DesktopTrayHost final : public TrayHost {
    Q_OBJECT

public:
    DesktopTrayHost(QDBusConnection bus, std::unique_ptr<XEmbedTrayWatch> xembed,
                    QObject* parent = nullptr);
    ~DesktopTrayHost() override;
    // On the session bus, with the XEmbed watch in an X11 session only.
    static std::unique_ptr<DesktopTrayHost> forSession();

    bool isPresent() const override { return m_present; }

    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

private:
    void followWatcher();
    void askWatcher();
    void setPresent();

    QDBusConnection m_bus;
    std::unique_ptr<XEmbedTrayWatch> m_xembed;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
    StatusNotifierWatcher* m_watcher = nullptr;
    bool m_present = false;
};
