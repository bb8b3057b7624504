/*
 * Makes one process the running instance and passes the requests of later starts to it, over the
 * session bus or, without one, over a local socket. A claim first tries to become the owner and,
 * where another process already is, delivers the request there; a plain hand-over never takes
 * ownership. Requests that reach the owner by either transport leave through the same two signals
 * of the base class. The bus connection's state picks the transport on each call, and a failure on
 * the bus does not fall back to the socket.
 */
#include "platform/linux/instance/DesktopInstance.h"

#include "platform/LogChannel.h"
#include "platform/linux/instance/ApplicationObject.h"
#include "platform/linux/instance/InstanceSocket.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

// m_noSocket must be constructed before m_socketPath, because defaultPath() writes the reason into
// it while m_socketPath is being initialised. The argument of value_or() is evaluated even when a
// bus is passed in, so the session bus is opened in that case too.
DesktopInstance::DesktopInstance(std::optional<QDBusConnection> bus, QString socketPath,
                                 QObject* parent)
    : SingleInstance(parent), m_bus(bus.value_or(QDBusConnection::sessionBus())),
      m_socketPath(socketPath.isEmpty() ? InstanceSocket::defaultPath(m_noSocket)
                                        : std::move(socketPath)),
      m_object(new ApplicationObject(this)) {
    connect(m_object, &ApplicationObject::activateRequested, this,
            &SingleInstance::activateRequested);
    connect(m_object, &ApplicationObject::openRequested, this, &SingleInstance::openRequested);
}

DesktopInstance::~DesktopInstance() {
    // Without the name there is nothing to undo: claimOnBus() withdraws the object itself when it
    // ends without ownership. The name goes first, so that it never points at a process whose
    // object is already gone.
    if (m_ownsName) {
        m_bus.unregisterService(ApplicationObject::serviceName);
        m_bus.unregisterObject(ApplicationObject::objectPath);
    }
}

std::optional<QDBusConnection> DesktopInstance::ownedBus() const {
    // Set only by a successful registration on the bus, so an instance that claimed through the
    // socket, or without one, yields none here.
    if (!m_ownsName)
        return std::nullopt;
    return m_bus;
}

SingleInstance::Claim DesktopInstance::claim(const InstanceRequest& request) {
    m_problem.clear();
    if (m_bus.isConnected())
        return claimOnBus(request);
    return claimOnSocket(request);
}

bool DesktopInstance::handOver(const InstanceRequest& request) {
    m_problem.clear();
    if (m_bus.isConnected()) {
        // Asked first because a call to a name without an owner can make the bus start a program
        // for it. When nobody owns the name the result is false with an empty problem(), which
        // tells "not running" from a failed delivery.
        if (m_bus.interface()->isServiceRegistered(ApplicationObject::serviceName))
            return handOverOnBus(request);
        return false;
    }
    if (m_socketPath.isEmpty()) {
        m_problem = tr("%1: no running Vantorelle can be reached").arg(m_noSocket);
        return false;
    }
    // A temporary is enough: handOver() never listens, so its destructor leaves the socket file of
    // the running instance alone.
    InstanceSocket socket(m_socketPath);
    if (socket.handOver(request))
        return true;
    m_problem = socket.problem();
    return false;
}

SingleInstance::Claim DesktopInstance::claimOnBus(const InstanceRequest& request) {
    // The object is there before the name: a call that comes the moment the
    // name is ours finds it. Calls wait in the queue until the event loop runs.
    if (!m_bus.registerObject(ApplicationObject::objectPath, m_object,
                              QDBusConnection::ExportScriptableSlots)) {
        m_problem = tr("cannot export %1 on the session bus").arg(ApplicationObject::objectPath);
        return Claim::failed;
    }
    // The bus decides atomically who owns the name; an instance that ends
    // between our attempt and our call leaves it free for a second attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_bus.registerService(ApplicationObject::serviceName)) {
            m_ownsName = true;
            qCInfo(trovendaleLog).noquote()
                << "The running instance: owner of" << ApplicationObject::serviceName
                << "on the session bus";
            return Claim::claimed;
        }
        // Example: another process owns the name, so the first registration fails; it quits before
        // our call, which fails too; the second round then registers the name and returns claimed.
        // If the owner stays but does not answer, both rounds wait up to callTimeoutMs, about 20
        // seconds together.
        if (handOverOnBus(request)) {
            m_bus.unregisterObject(ApplicationObject::objectPath);
            return Claim::handedOver;
        }
    }
    m_bus.unregisterObject(ApplicationObject::objectPath);
    return Claim::failed;
}

bool DesktopInstance::handOverOnBus(const InstanceRequest& request) {
    // Only a background start without links stops here; one with links still goes on to Open.
    if (request.background && request.links.isEmpty()) {
        // It runs: nothing to show, nothing to open.
        if (m_bus.interface()->isServiceRegistered(ApplicationObject::serviceName))
            return true;
        m_problem = tr("the running Vantorelle has ended");
        return false;
    }
    const QVariantMap platformData = ApplicationObject::platformData(request.activation);
    QDBusMessage call;
    if (request.links.isEmpty()) {
        call = QDBusMessage::createMethodCall(
            ApplicationObject::serviceName, ApplicationObject::objectPath,
            ApplicationObject::interfaceName, QStringLiteral("Activate"));
        call << platformData;
    } else {
        call = QDBusMessage::createMethodCall(
            ApplicationObject::serviceName, ApplicationObject::objectPath,
            ApplicationObject::interfaceName, QStringLiteral("Open"));
        // The order of the arguments must match the slot ApplicationObject::Open(): the links,
        // then the platform data.
        call << ApplicationObject::linkTexts(request.links) << platformData;
    }
    // A blocking call: this process has nothing else to do but hand over.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    // A timeout or a vanished owner comes back as an error message as well, so this one test
    // covers every kind of failure.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    m_problem = tr("the running Vantorelle did not answer: %1").arg(reply.errorMessage());
    return false;
}

SingleInstance::Claim DesktopInstance::claimOnSocket(const InstanceRequest& request) {
    if (m_socketPath.isEmpty()) {
        // Never a socket in a shared folder: this window runs on its own.
        qCWarning(trovendaleLog).noquote()
            << "Without a session bus and" << m_noSocket
            << "- running without the single-instance socket: a later start opens a window "
               "of its own";
        return Claim::claimed;
    }
    // Made on the first claim and kept, so a repeated claim reuses the object with its signal
    // connections in place.
    if (!m_socket) {
        m_socket = new InstanceSocket(m_socketPath, this);
        connect(m_socket, &InstanceSocket::activateRequested, this,
                &SingleInstance::activateRequested);
        connect(m_socket, &InstanceSocket::openRequested, this, &SingleInstance::openRequested);
    }
    switch (m_socket->claim(request)) {
    case InstanceSocket::Claim::listening:
        qCInfo(trovendaleLog).noquote()
            << "The running instance, without a session bus: listening at" << m_socketPath;
        return Claim::claimed;
    case InstanceSocket::Claim::handedOver:
        return Claim::handedOver;
    case InstanceSocket::Claim::failed:
        break;
    }
    // Reached only from the failed case; the socket's own text is copied, as callers see only this
    // object's problem().
    m_problem = m_socket->problem();
    return Claim::failed;
}
