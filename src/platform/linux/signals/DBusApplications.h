#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <optional>

class QDBusServiceWatcher;

// Applications that own a bus name equal to their desktop file ID
// (DBusActivatable=true): running while the name has an owner, activated
// and handed items through org.freedesktop.Application.
class DBusApplications : public QObject {
    Q_OBJECT

public:
    // Every call waits this long for its answer at most: an application
    // that does not answer is taken as not there, not waited for.
    static constexpr std::chrono::milliseconds callTimeout{1000};

    explicit DBusApplications(QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);

    // The object path of the application: the ID with '.' as '/' and '-' as '_'.
    static QString objectPath(const QString& desktopId);
    // What tells the application how it was asked: the startup ID, which
    // also serves as activation token.
    static QVariantMap platformData(const QString& startupId);

    QCoro::Task<bool> hasOwner(QString desktopId) const;
    // The process that owns the name; none when nobody does or the bus cannot tell.
    QCoro::Task<std::optional<qint64>> ownerProcess(QString desktopId) const;
    // Reports ownerChanged for this name from now on.
    void watch(const QString& desktopId);

    // The bus's reason when the call fails; none on success.
    QCoro::Task<std::optional<QString>> activate(QString desktopId, QString startupId);
    QCoro::Task<std::optional<QString>> open(QString desktopId, QList<QUrl> items,
                                             QString startupId);

    // Asks the application to quit through its own "quit" action, as
    // GApplication exports them (org.gtk.Actions at the application's path),
    // where the name has an owner: a name without one is never started for
    // this. False when there is no such action or the call fails.
    QCoro::Task<bool> activateQuitAction(QString desktopId);
    // The text is a well-known bus name (some desktop file IDs are not).
    static bool isBusName(const QString& name);

Q_SIGNALS:
    void ownerChanged(const QString& desktopId, bool hasOwner);

private:
    QCoro::Task<std::optional<QString>> call(QString desktopId, QString method,
                                             QVariantList arguments);
    // A call to the application's object that never starts it.
    QCoro::Task<QDBusMessage> askApplication(QString desktopId, QString interface, QString method,
                                             QVariantList arguments) const;
    // A call to the bus itself; an error reply when it fails or times out.
    QCoro::Task<QDBusMessage> askBus(QString method, QString name) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
};
