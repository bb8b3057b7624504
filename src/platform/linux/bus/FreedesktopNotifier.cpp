/*
 * Sends a notification as a coroutine that never blocks the thread. notify() first learns whether
 * the server reads markup, escapes the body if so, then sends the message and waits for the reply,
 * each wait bounded by replyTimeoutMs. True means that the server accepted the call, not that the
 * user saw it.
 */
#include "platform/linux/bus/FreedesktopNotifier.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace {

QDBusMessage notificationsCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier() : m_bus(QDBusConnection::sessionBus()) {}

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus) : m_bus(std::move(bus)) {}

// The optional is empty until a server has answered. An error or a timeout leaves it empty and
// counts as "no markup" for this message only.
QCoro::Task<bool> FreedesktopNotifier::serverReadsMarkup() {
    if (!m_readsMarkup) {
        const QDBusPendingCall pending =
            m_bus.asyncCall(notificationsCall(QStringLiteral("GetCapabilities")), replyTimeoutMs);
        const QDBusMessage reply = co_await pending;
        if (reply.type() != QDBusMessage::ReplyMessage)
            co_return false; // asked again with the next message
        // A reply without arguments yields an invalid variant, hence an empty list and false.
        m_readsMarkup =
            reply.arguments().value(0).toStringList().contains(QLatin1String("body-markup"));
    }
    co_return *m_readsMarkup;
}

// The strings are taken by value: the coroutine's frame must own them across the waits.
QCoro::Task<bool> FreedesktopNotifier::notify(QString summary, QString body) {
    if (!m_bus.isConnected())
        co_return false;
    // Set and application names are the user's text: on a server that reads
    // markup they must show as written, never as tags or entities.
    if (co_await serverReadsMarkup())
        body = body.toHtmlEscaped();
    QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
    // The casts fix the D-Bus types the method expects. Id 0 replaces no earlier notification; -1
    // leaves the expiry time to the server.
    call << QStringLiteral("Vantorelle") << uint(0) << QStringLiteral("com.trovendale.Vantorelle")
         << summary << body << QStringList() << QVariantMap() << int(-1);
    const QDBusPendingCall pending = m_bus.asyncCall(call, replyTimeoutMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}
