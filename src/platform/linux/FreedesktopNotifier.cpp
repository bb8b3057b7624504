/*
 * Sends one Notify call over the session bus and suspends the coroutine until the reply or the
 * timeout, so the calling thread is not blocked meanwhile.
 */
#include "FreedesktopNotifier.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

QCoro::Task<bool> FreedesktopNotifier::notify(QString summary, QString body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Order and D-Bus types must fit Notify's signature: uint(0) replaces no earlier notification,
    // and -1 leaves the expiry to the server.
    call << QStringLiteral("Vantorelle") << uint(0) << QStringLiteral("com.trovendale.Vantorelle")
         << summary << body << QStringList() << QVariantMap() << int(-1);
    const QDBusPendingCall pending = bus.asyncCall(call, replyTimeoutMs);
    const QDBusMessage reply = co_await pending;
    // A timeout or an absent server arrives as an error message, hence false.
    co_return reply.type() == QDBusMessage::ReplyMessage;
}
