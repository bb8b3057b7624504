/*
 * Passes a start's request to the instance already listening at a socket path, or makes this
 * process the listener. claim() tries delivery first and listens when nobody is there; handOver()
 * delivers without listening. A request is one line of JSON, answered by one line of text. On the
 * listening side accept() admits peers and receive() checks, answers and emits openRequested or
 * activateRequested. Both ends compare the peer's user with their own before a request is sent or
 * read.
 */
#include "InstanceSocket.h"

#include "ApplicationObject.h"
#include "RuntimeFolder.h"
#include "platform/LogChannel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A request is a few links; anything longer is not one of ours.
constexpr qint64 maximumRequest = 1024 * 1024;
constexpr int connectTimeoutMs = 2000;
constexpr int answerTimeoutMs = 10000;
const QByteArray okAnswer = QByteArrayLiteral("ok\n");

// The user of the process at the other end, from the kernel.
bool peerIsThisUser(const QLocalSocket& peer) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // A socket without a descriptor gives a negative number and counts as another user's, as does
    // a failed query.
    const auto fd = int(peer.socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == geteuid();
}

QByteArray encode(const InstanceRequest& request) {
    QJsonObject message;
    message.insert(QStringLiteral("method"),
                   request.links.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (!request.links.isEmpty())
        message.insert(QStringLiteral("uris"),
                       QJsonArray::fromStringList(ApplicationObject::linkTexts(request.links)));
    message.insert(
        QStringLiteral("platform-data"),
        QJsonObject::fromVariantMap(ApplicationObject::platformData(request.activation)));
    // Compact JSON holds no raw newline, so the one added here marks the end of the request for
    // canReadLine() in receive().
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}
} // namespace

QString InstanceSocket::defaultPath(QString& why) {
    const QString folder = RuntimeFolder::privatePath(why);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/com.trovendale.Vantorelle.socket");
}

InstanceSocket::InstanceSocket(QString path, QObject* parent)
    : QObject(parent), m_path(std::move(path)) {}

// Suppose A and B start together and both find nobody. A listens, B's listen() fails, and B's
// second pass delivers its request to A.
InstanceSocket::Claim InstanceSocket::claim(const InstanceRequest& request) {
    m_problem.clear();
    // Two starts at once: the one whose listen fails finds the other there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (deliver(request)) {
        case Delivery::delivered:
            return Claim::handedOver;
        // Somebody is there but did not take the request, so the path is not taken over.
        case Delivery::failed:
            return Claim::failed;
        case Delivery::nobodyThere:
            if (listen())
                return Claim::listening;
        }
    }
    // Nobody answers twice and the socket is still in the way: left behind
    // by an instance that ended without removing it.
    QLocalServer::removeServer(m_path);
    if (listen())
        return Claim::listening;
    return Claim::failed;
}

// False with an empty m_problem means nobody was listening; a refused or unanswered request leaves
// its reason there.
bool InstanceSocket::handOver(const InstanceRequest& request) {
    m_problem.clear();
    return deliver(request) == Delivery::delivered;
}

InstanceSocket::Delivery InstanceSocket::deliver(const InstanceRequest& request) {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(connectTimeoutMs))
        return Delivery::nobodyThere;
    // Not even a request of the background kind is taken as handed over.
    if (!peerIsThisUser(socket)) {
        m_problem = tr("another user listens at %1; nothing was sent to it").arg(m_path);
        return Delivery::failed;
    }
    if (request.background && request.links.isEmpty())
        return Delivery::delivered; // it runs: nothing to show, nothing to open
    socket.write(encode(request));
    QByteArray answer;
    // The timeout applies to each wait, not to the whole answer. A peer that closes without
    // answering also ends the loop.
    while (!answer.endsWith('\n') && socket.waitForReadyRead(answerTimeoutMs))
        answer += socket.readAll();
    if (answer == okAnswer)
        return Delivery::delivered;
    // An empty answer means a timeout or a closed connection, which the socket's error text
    // describes; otherwise the listener's own words are shown.
    m_problem =
        tr("the running Vantorelle did not take the request (%1)")
            .arg(answer.isEmpty() ? socket.errorString() : QString::fromUtf8(answer.trimmed()));
    return Delivery::failed;
}

bool InstanceSocket::listen() {
    // Made once, as claim() may call this up to three times. The access option must be set before
    // listening, because it decides the permissions of the socket file.
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &InstanceSocket::accept);
    }
    if (m_server->listen(m_path))
        return true;
    m_problem = tr("cannot listen at %1: %2").arg(m_path, m_server->errorString());
    return false;
}

void InstanceSocket::accept() {
    // Takes every connection that is pending, as several may have queued up by now.
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!peerIsThisUser(*peer)) {
            qCWarning(trovendaleLog) << "Refused a connection to the instance socket from another "
                                        "user";
            peer->abort();
            // Also covers a peer that had disconnected before the connect above, for which no
            // signal would come; asking twice is harmless.
            peer->deleteLater();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { receive(peer); });
    }
}

void InstanceSocket::receive(QLocalSocket* peer) {
    // Part of a line stays buffered until more arrives; a peer that exceeds the limit without a
    // newline is cut off.
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > maximumRequest)
            peer->abort();
        return;
    }
    const QByteArray line = peer->readLine(maximumRequest);
    QJsonParseError error{};
    const QJsonObject message = QJsonDocument::fromJson(line, &error).object();
    const QString method = message.value(QStringLiteral("method")).toString();
    const QJsonValue uris = message.value(QStringLiteral("uris"));
    const Activation activation = ApplicationObject::activationOf(
        message.value(QStringLiteral("platform-data")).toObject().toVariantMap());
    QStringList links;
    for (const QJsonValue& uri : uris.toArray())
        links.append(uri.toString());
    // An entry that is not a string became an empty one above, so a single such entry refuses the
    // whole request: ["a:b", 5] opens nothing. Text that is not JSON gave an empty object, which
    // made the reads above harmless.
    const bool valid = error.error == QJsonParseError::NoError &&
                       (method == QLatin1String("Activate") ||
                        (method == QLatin1String("Open") && uris.isArray() && !links.isEmpty() &&
                         !links.contains(QString())));
    if (!valid) {
        qCWarning(trovendaleLog) << "Refused a malformed request on the instance socket";
        peer->write("error: malformed request\n");
        peer->disconnectFromServer();
        return;
    }
    // "ok" means the request was accepted, not carried out: the answer is queued before the
    // signals go out. Disconnecting still lets the pending bytes through.
    peer->write(okAnswer);
    peer->disconnectFromServer();
    if (method == QLatin1String("Open"))
        Q_EMIT openRequested(ApplicationObject::linksOf(links), activation);
    else
        Q_EMIT activateRequested(activation);
}
