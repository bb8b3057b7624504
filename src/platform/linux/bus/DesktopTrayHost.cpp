/*
 * Finds out whether the desktop can show a tray icon and announces it once with appeared(). Two
 * sources lead to setPresent(): the X11 tray manager, and a status notifier watcher on the bus
 * that has a host. The bus is followed only if no X11 tray was there at the start.
 */
#include "platform/linux/bus/DesktopTrayHost.h"

#include "platform/linux/bus/StatusNotifierWatcher.h"
#include "platform/linux/x11/DisplaySession.h"
#include "platform/linux/x11/XEmbedTrayWatch.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

DesktopTrayHost::DesktopTrayHost(QDBusConnection bus, std::unique_ptr<XEmbedTrayWatch> xembed,
                                 QObject* parent)
    : TrayHost(parent), m_bus(std::move(bus)), m_xembed(std::move(xembed)) {
    if (m_xembed) {
        // Set directly and without the signal: nobody can be connected to appeared() during
        // construction.
        m_present = m_xembed->ownerAtStart();
        connect(m_xembed.get(), &XEmbedTrayWatch::managerAppeared, this,
                &DesktopTrayHost::setPresent);
    }
    if (m_present || !m_bus.isConnected())
        return;
    m_serviceWatcher = new QDBusServiceWatcher(StatusNotifierWatcher::service, m_bus,
                                               QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceRegistered, this,
            &DesktopTrayHost::followWatcher);
    // Asked after the connection above, so that a watcher starting in between is not missed.
    followWatcher(); // a watcher that is not there does not answer
}

DesktopTrayHost::~DesktopTrayHost() = default;

std::unique_ptr<DesktopTrayHost> DesktopTrayHost::forSession() {
    std::unique_ptr<XEmbedTrayWatch> xembed;
    if (DisplaySession::isX11()) {
        // If no connection opens, the bus remains the one source.
        if (auto connection = XcbConnection::open())
            xembed = std::make_unique<XEmbedTrayWatch>(std::move(connection));
    }
    return std::make_unique<DesktopTrayHost>(QDBusConnection::sessionBus(), std::move(xembed));
}

void DesktopTrayHost::followWatcher() {
    // A watcher without a host shows nothing: the toolkit asks for a host too.
    if (!m_watcher) {
        // Made once; a watcher that registers again is merely asked again.
        m_watcher = new StatusNotifierWatcher(m_bus, this);
        connect(m_watcher, &StatusNotifierWatcher::StatusNotifierHostRegistered, this,
                &DesktopTrayHost::setPresent);
    }
    askWatcher();
}

void DesktopTrayHost::askWatcher() {
    // Owned by this object, so a call still pending goes away with it and its handler does not run
    // late.
    auto* answer = new QDBusPendingCallWatcher(m_watcher->askHostRegistered(), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // An error or "false" changes nothing: a host or watcher that registers later
                // still leads here or to setPresent().
                if (reply.isValid() && reply.value().variant().toBool())
                    setPresent();
            });
}

void DesktopTrayHost::setPresent() {
    // Both sources may report, and more than once; the flag is not reset, so one signal goes out
    // at most.
    if (m_present)
        return;
    m_present = true;
    Q_EMIT appeared();
}
