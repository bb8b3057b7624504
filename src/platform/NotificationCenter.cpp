/*
 * Keeps handlers by notification name and calls them in the order they were added.
 */
#include "NotificationCenter.h"

void NotificationCenter::addObserver(const QString& name, QObject* context, Handler handler) {
    m_observers[name].append({context, std::move(handler)});
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    // Copy: a handler may add observers while we deliver.
    const QList<Observer> observers = m_observers.value(name);
    for (const auto& observer : observers) {
        // Null once the context is destroyed; the entry itself stays listed.
        if (observer.context)
            observer.handler(userInfo);
    }
}
