/*
 * Reaches the tray watcher at its fixed bus name and path.
 */
#include "platform/linux/bus/StatusNotifierWatcher.h"

#include <QDBusMessage>

StatusNotifierWatcher::StatusNotifierWatcher(const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(service, path, "org.kde.StatusNotifierWatcher", bus, parent) {}

// Calls the Properties interface directly, because reading through QDBusAbstractInterface's
// property() would block until the watcher replies.
QDBusPendingCall StatusNotifierWatcher::askHostRegistered() const {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << interface() << QStringLiteral("IsStatusNotifierHostRegistered");
    return connection().asyncCall(ask);
}
