#pragma once

#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <optional>

class ApplicationObject;
class InstanceSocket;

// The one running instance on a freedesktop.org desktop: the owner of the
// bus name com.trovendale.Vantorelle on the session bus, where desktops and
// later starts call its org.freedesktop.Application object. Without a
// session bus, the instance socket in the user's runtime folder.
class DesktopInstance : public SingleInstance {
    Q_OBJECT

public:
    // How long a later start waits for the running instance to answer.
    static constexpr int callTimeoutMs = 10000;

    // `bus` none: the user's session bus. `socketPath` empty: the default one.
    explicit DesktopInstance(std::optional<QDBusConnection> bus = std::nullopt,
                             QString socketPath = {}, QObject* parent = nullptr);
    ~DesktopInstance() override;

    Claim claim(const InstanceRequest& request) override;
    bool handOver(const InstanceRequest& request) override;
    QString problem() const override { return m_problem; }

    // The bus connection on which this process owns the program's name, for
    // the other objects the program exports there; none before a successful
    // claim, or without a session bus.
    std::optional<QDBusConnection> ownedBus() const;

private:
    Claim claimOnBus(const InstanceRequest& request);
    bool handOverOnBus(const InstanceRequest& request);
    Claim claimOnSocket(const InstanceRequest& request);

    QDBusConnection m_bus;
    QString m_noSocket; // why there is no socket path: before m_socketPath, which it explains
    QString m_socketPath;
    ApplicationObject* m_object;
    InstanceSocket* m_socket = nullptr;
    bool m_ownsName = false;
    QString m_problem;
};
