/*
 * Talks to applications and to the bus daemon through asynchronous D-Bus calls that are awaited as
 * coroutines. Questions about a name go to the daemon through askBus; activation and opening go
 * through call, which lets the bus start the application; the quit action goes through
 * askApplication, which does not. The calls share one timeout, and a failure reaches the caller as
 * an error reply, a reason text or a plain "no". Separately, a service watcher turns owner changes
 * of watched names into ownerChanged.
 */
#include "platform/linux/signals/DBusApplications.h"

#include <QCoroDBus>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QRegularExpression>
#include <QStringList>

namespace {
const QString applicationInterface = QStringLiteral("org.freedesktop.Application");
const QString actionsInterface = QStringLiteral("org.gtk.Actions");
const QString quitAction = QStringLiteral("quit");
} // namespace

DBusApplications::DBusApplications(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_watcher(new QDBusServiceWatcher(this)) {
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString&, const QString& newOwner) {
                // An empty new owner means the name was given up. A direct handover between two
                // owners reports true again, with no false in between.
                Q_EMIT ownerChanged(name, !newOwner.isEmpty());
            });
}

QString DBusApplications::objectPath(const QString& desktopId) {
    // For example, "org.example.Text-Editor" becomes "/org/example/Text_Editor"; a hyphen is not
    // allowed in an object path.
    QString path = QLatin1Char('/') + desktopId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

QVariantMap DBusApplications::platformData(const QString& startupId) {
    QVariantMap data;
    // Without an ID the map stays empty, so the application sees no token at all instead of an
    // empty one.
    if (!startupId.isEmpty()) {
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
        data.insert(QStringLiteral("activation-token"), startupId);
    }
    return data;
}

// The strings are taken by value, as in the other coroutines here, because a reference could
// dangle once the coroutine is suspended.
QCoro::Task<QDBusMessage> DBusApplications::askBus(QString method, QString name) const {
    // A missing bus is reported as an error reply too, so callers have one kind of failure to test
    // for.
    if (!m_bus.isConnected())
        co_return QDBusMessage::createError(
            QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
            QStringLiteral("No session bus"));
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments({name});
    const QDBusPendingCall pending = m_bus.asyncCall(message, int(callTimeout.count()));
    const QDBusMessage reply = co_await pending;
    co_return reply;
}

QCoro::Task<bool> DBusApplications::hasOwner(QString desktopId) const {
    const QDBusMessage reply = co_await askBus(QStringLiteral("NameHasOwner"), desktopId);
    // A reply without arguments counts as false: value(0) then gives an invalid QVariant.
    co_return reply.type() == QDBusMessage::ReplyMessage&& reply.arguments().value(0).toBool();
}

QCoro::Task<std::optional<qint64>> DBusApplications::ownerProcess(QString desktopId) const {
    const QDBusMessage reply =
        co_await askBus(QStringLiteral("GetConnectionUnixProcessID"), desktopId);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    // The bus sends an unsigned 32-bit number, which the wider signed type holds without turning
    // negative.
    co_return qint64(reply.arguments().constFirst().toUInt());
}

void DBusApplications::watch(const QString& desktopId) {
    if (!m_watcher->watchedServices().contains(desktopId))
        m_watcher->addWatchedService(desktopId);
}

QCoro::Task<std::optional<QString>> DBusApplications::activate(QString desktopId,
                                                               QString startupId) {
    QVariantList arguments{platformData(startupId)};
    auto result = co_await call(std::move(desktopId), QStringLiteral("Activate"), arguments);
    co_return result;
}

QCoro::Task<std::optional<QString>> DBusApplications::open(QString desktopId, QList<QUrl> items,
                                                           QString startupId) {
    QStringList uris;
    // The encoded form is what makes a valid URI: a file named "a b" is sent as "a%20b".
    for (const QUrl& item : items)
        uris.append(QString::fromUtf8(item.toEncoded()));
    QVariantList arguments{uris, platformData(startupId)};
    auto result = co_await call(std::move(desktopId), QStringLiteral("Open"), arguments);
    co_return result;
}

QCoro::Task<std::optional<QString>> DBusApplications::call(QString desktopId, QString method,
                                                           QVariantList arguments) {
    if (!m_bus.isConnected())
        co_return QStringLiteral("No session bus");
    // Auto-start stays at its default, on, so a call to an activatable name without an owner makes
    // the bus start the application.
    QDBusMessage message = QDBusMessage::createMethodCall(desktopId, objectPath(desktopId),
                                                          applicationInterface, method);
    message.setArguments(arguments);
    const QDBusPendingCall pending = m_bus.asyncCall(message, int(callTimeout.count()));
    const QDBusMessage reply = co_await pending;
    // An error may come without a message; its name then stands in, so the caller still has a
    // reason to show.
    if (reply.type() == QDBusMessage::ErrorMessage)
        co_return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    co_return std::nullopt;
}

bool DBusApplications::isBusName(const QString& name) {
    // Two or more elements of [A-Za-z0-9_-], none empty or led by a digit.
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
    // "org.example.App" passes; "firefox" fails for want of a second element, and "org.7zip.App"
    // because an element starts with a digit. 255 is the longest name D-Bus allows.
    return name.size() <= 255 && form.match(name).hasMatch();
}

QCoro::Task<QDBusMessage> DBusApplications::askApplication(QString desktopId, QString interface,
                                                           QString method,
                                                           QVariantList arguments) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(desktopId, objectPath(desktopId), interface, method);
    message.setArguments(arguments);
    // The application may quit between the owner check and this call; the call then fails instead
    // of starting it again.
    message.setAutoStartService(false);
    const QDBusPendingCall pending = m_bus.asyncCall(message, int(callTimeout.count()));
    const QDBusMessage reply = co_await pending;
    co_return reply;
}

QCoro::Task<bool> DBusApplications::activateQuitAction(QString desktopId) {
    if (!m_bus.isConnected() || !isBusName(desktopId))
        co_return false;
    const bool owned = co_await hasOwner(desktopId);
    if (!owned)
        co_return false;
    const QString list = QStringLiteral("List");
    const QDBusMessage actions = co_await askApplication(desktopId, actionsInterface, list, {});
    // An error reply is ruled out by its type; a reply without arguments gives an empty list,
    // which holds no "quit".
    if (actions.type() != QDBusMessage::ReplyMessage ||
        !actions.arguments().value(0).toStringList().contains(quitAction))
        co_return false;
    // Activate(s action, av parameter, a{sv} platform data): "quit" takes no parameter.
    const QString activate = QStringLiteral("Activate");
    QVariantList arguments;
    // The empty list is wrapped in a QVariant because << would otherwise append its elements, here
    // none, and the call would be one argument short.
    arguments << quitAction << QVariant(QVariantList()) << QVariant(QVariantMap());
    const QDBusMessage activated =
        co_await askApplication(desktopId, actionsInterface, activate, arguments);
    // True says that the application answered the request, not that it has ended.
    co_return activated.type() == QDBusMessage::ReplyMessage;
}
