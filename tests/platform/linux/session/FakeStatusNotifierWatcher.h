#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>

// A tray's org.kde.StatusNotifierWatcher: it says whether a host is
// registered and records the items that register with it.
class FakeStatusNotifierWatcher : public QDBusVirtualObject {
public:
    static inline const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");

    bool hostRegistered = false;
    QStringList items;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Puts the watcher on the bus.
    bool start(QDBusConnection& connection);
    void announceHost(QDBusConnection& connection);
};
