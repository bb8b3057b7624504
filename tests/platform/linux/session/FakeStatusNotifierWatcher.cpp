/*
 * Answers a tray's registration and property calls on D-Bus from two plain fields, items and
 * hostRegistered. After start has put the object and its name on the bus, handleMessage adds
 * registered items and reads both fields for replies. announceHost lets a test make the host
 * appear later, while clients are already connected.
 */
#include "FakeStatusNotifierWatcher.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace {
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

QString FakeStatusNotifierWatcher::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.kde.StatusNotifierWatcher\">"
        "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
        "direction=\"in\"/></method>"
        "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" "
        "direction=\"in\"/></method>"
        "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
        "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
        "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
        "<signal name=\"StatusNotifierHostRegistered\"/>"
        "</interface>");
}

bool FakeStatusNotifierWatcher::handleMessage(const QDBusMessage& message,
                                              const QDBusConnection& connection) {
    const QString member = message.member();
    if (member == QLatin1String("RegisterStatusNotifierItem")) {
        // A path alone names an item of the caller.
        const QString item = message.arguments().value(0).toString();
        // "/StatusNotifierItem" sent by :1.5 is stored as ":1.5", while "org.example.Item" is
        // stored as it stands.
        items << (item.startsWith(QLatin1Char('/')) ? message.service() : item);
        connection.send(message.createReply());
        return true;
    }
    // In these standard property calls argument 0 is the interface and argument 1 the property.
    // GetAll has no argument 1, so name stays empty and value unused.
    if (member == QLatin1String("Get") || member == QLatin1String("GetAll")) {
        const QString name = message.arguments().value(1).toString();
        QVariant value;
        if (name == QLatin1String("IsStatusNotifierHostRegistered"))
            value = hostRegistered;
        else if (name == QLatin1String("ProtocolVersion"))
            value = 0;
        else if (name == QLatin1String("RegisteredStatusNotifierItems"))
            value = items;
        // Get must return a D-Bus variant, hence the QDBusVariant; the values of a QVariantMap are
        // sent as variants already.
        if (member == QLatin1String("GetAll"))
            connection.send(message.createReply(QVariant::fromValue(
                QVariantMap{{QStringLiteral("IsStatusNotifierHostRegistered"), hostRegistered},
                            {QStringLiteral("ProtocolVersion"), 0},
                            {QStringLiteral("RegisteredStatusNotifierItems"), items}})));
        else
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }
    return false;
}

bool FakeStatusNotifierWatcher::start(QDBusConnection& connection) {
    // If the object cannot be registered, the name is not requested.
    return connection.registerVirtualObject(watcherPath, this) &&
           connection.registerService(service);
}

void FakeStatusNotifierWatcher::announceHost(QDBusConnection& connection) {
    // Set before the signal goes out, so a client that reads the property in response gets true.
    hostRegistered = true;
    connection.send(QDBusMessage::createSignal(watcherPath, service,
                                               QStringLiteral("StatusNotifierHostRegistered")));
}
