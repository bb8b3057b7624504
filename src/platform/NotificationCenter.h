#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

// Named notifications between components, delivered synchronously to every
// observer on the posting thread. Observers whose context is gone are skipped.
class NotificationCenter {
public:
    using Handler = std::function<void(const QVariantMap& userInfo)>;

    void addObserver(const QString& name, QObject* context, Handler handler);
    void post(const QString& name, const QVariantMap& userInfo = {});

private:
    struct Observer {
        QPointer<QObject> context;
        Handler handler;
    };
    QHash<QString, QList<Observer>> m_observers;
};

namespace Notifications {
inline const QString updateMenuBarSets = QStringLiteral("updateMenuBarSets");
inline const QString menuBarSetsUpdated = QStringLiteral("menuBarSetsUpdated");
inline const QString handleIncomingURLs = QStringLiteral("handleIncomingURLs");
inline const QString launchSelectedSet = QStringLiteral("launchSelectedSet");
inline const QString showPreferences = QStringLiteral("showPreferences");
} // namespace Notifications
