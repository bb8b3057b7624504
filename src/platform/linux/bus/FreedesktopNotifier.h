#pragma once

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <optional>

// Desktop notifications through org.freedesktop.Notifications on the
// session bus. Without a bus or a server the message is not shown.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    FreedesktopNotifier();
    explicit FreedesktopNotifier(QDBusConnection bus);

    QCoro::Task<bool> notify(QString summary, QString body) override;

    static constexpr int replyTimeoutMs = 2000;

private:
    // Whether the server reads the body as markup, asked once.
    QCoro::Task<bool> serverReadsMarkup();

    QDBusConnection m_bus;
    std::optional<bool> m_readsMarkup;
};
