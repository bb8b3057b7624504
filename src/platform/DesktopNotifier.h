#pragma once

#include <QCoroTask>
#include <QString>

// Shows a short message as a desktop notification.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // True when a notification server took the message.
    virtual QCoro::Task<bool> notify(QString summary, QString body) = 0;
};
