#pragma once

#include <QDBusAbstractInterface>

// The session bus's org.kde.StatusNotifierWatcher, for its signal that a
// tray host has registered.
class StatusNotifierWatcher : public QDBusAbstractInterface {
    Q_OBJECT

public:
    explicit StatusNotifierWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

    static inline const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString path = QStringLiteral("/StatusNotifierWatcher");

    // Whether a host is registered: the watcher's IsStatusNotifierHostRegistered.
    QDBusPendingCall askHostRegistered() const;

Q_SIGNALS:
    // The watcher's D-Bus signal, connected by the base class.
    void StatusNotifierHostRegistered();
};
