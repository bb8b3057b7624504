#pragma once

#include "platform/DesktopNotifier.h"

// Desktop notifications through org.freedesktop.Notifications on the
// session bus. Without a bus or a server the message is not shown.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    QCoro::Task<bool> notify(QString summary, QString body) override;

    static constexpr int replyTimeoutMs = 2000;
};
