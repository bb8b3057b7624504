#include "platform/linux/signals/SystemdScopes.h"

#include "platform/linux/signals/SystemdUnitNames.h"

#include <QCoroDBus>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QList>

namespace {

// One unit property, D-Bus type (sv).
struct UnitProperty {
    QString name;
    QDBusVariant value;
};
// An auxiliary unit, (sa(sv)); the call takes a list of them (empty here).
struct AuxiliaryUnit {
    QString name;
    QList<UnitProperty> properties;
};

} // namespace

Q_DECLARE_METATYPE(UnitProperty)
Q_DECLARE_METATYPE(AuxiliaryUnit)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const UnitProperty& property) {
    argument.beginStructure();
    argument << property.name << property.value;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, UnitProperty& property) {
    argument.beginStructure();
    argument >> property.name >> property.value;
    argument.endStructure();
    return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const AuxiliaryUnit& unit) {
    argument.beginStructure();
    argument << unit.name << unit.properties;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, AuxiliaryUnit& unit) {
    argument.beginStructure();
    argument >> unit.name >> unit.properties;
    argument.endStructure();
    return argument;
}

const QString managerService = QStringLiteral("org.freedesktop.systemd1");

} // namespace

SystemdScopes::SystemdScopes(QDBusConnection bus) : m_bus(std::move(bus)) {
    qDBusRegisterMetaType<UnitProperty>();
    qDBusRegisterMetaType<QList<UnitProperty>>();
    qDBusRegisterMetaType<AuxiliaryUnit>();
    qDBusRegisterMetaType<QList<AuxiliaryUnit>>();
}

QCoro::Task<std::optional<QString>> SystemdScopes::moveIntoScope(QString desktopId, qint64 pid) {
    if (!m_bus.isConnected() || pid <= 0)
        co_return QStringLiteral("No session bus");
    QDBusMessage message = QDBusMessage::createMethodCall(
        managerService, QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("StartTransientUnit"));
    // The user manager is there from login on; never start one on demand.
    message.setAutoStartService(false);
    const QList<UnitProperty> properties{
        {QStringLiteral("PIDs"), QDBusVariant(QVariant::fromValue(QList<uint>{uint(pid)}))},
        {QStringLiteral("Description"),
         QDBusVariant(QStringLiteral("Application launched by Vantorelle"))},
        // Forget the scope once its processes are gone, also after a failure.
        {QStringLiteral("CollectMode"), QDBusVariant(QStringLiteral("inactive-or-failed"))},
    };
    message.setArguments({SystemdUnitNames::launchScope(desktopId, pid), QStringLiteral("fail"),
                          QVariant::fromValue(properties),
                          QVariant::fromValue(QList<AuxiliaryUnit>{})});
    // The manager answers at once or not at all: a stalled one is not waited for.
    const QDBusPendingCall pending = m_bus.asyncCall(message, 1000);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage)
        co_return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    co_return std::nullopt;
}
