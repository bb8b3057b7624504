#include "platform/linux/instance/InstanceSocket.h"

#include "platform/LogChannel.h"
#include "platform/linux/UnixSocketAddress.h"
#include "platform/linux/instance/ApplicationObject.h"
#include "platform/linux/instance/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A request is a few links; anything longer is not one of ours.
constexpr qint64 maximumRequest = 1024 * 1024;
constexpr int connectTimeoutMs = 2000;
constexpr int answerTimeoutMs = 10000;
const QByteArray okAnswer = QByteArrayLiteral("ok\n");
// A later start writes its line at once: a peer that has not in this time is
// not one, and gives its descriptor back.
constexpr int idleTimeoutMs = 5000;
// Far more than starts at once; a process that opens more is refused.
constexpr int maximumPeers = 32;
// After a failed accept (out of descriptors): the socket stays, the
// connection waits in the kernel's queue, and is taken this much later.
constexpr int acceptRetryMs = 500;

// The user of the process at the other end, from the kernel.
bool peerIsThisUser(const QLocalSocket& peer) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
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

InstanceSocket::~InstanceSocket() {
    if (m_listener < 0)
        return;
    struct stat listening {
    }, named{};
    // Only the socket that is ours: a later instance may listen there by now.
    const QByteArray name = QFile::encodeName(m_path);
    if (::fstat(m_listener, &listening) == 0 && ::lstat(name.constData(), &named) == 0 &&
        listening.st_ino == named.st_ino && listening.st_dev == named.st_dev)
        ::unlink(name.constData());
    ::close(m_listener);
}

InstanceSocket::Claim InstanceSocket::claim(const InstanceRequest& request) {
    m_problem.clear();
    // Two starts at once: the one whose listen fails finds the other there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (deliver(request)) {
        case Delivery::delivered:
            return Claim::handedOver;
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

bool InstanceSocket::handOver(const InstanceRequest& request) {
    m_problem.clear();
    return deliver(request) == Delivery::delivered;
}

InstanceSocket::Delivery InstanceSocket::deliver(const InstanceRequest& request) {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(connectTimeoutMs)) {
        // A listener whose queue is full is busy, not gone: its socket is
        // never taken for one left behind.
        if (socket.error() == QLocalSocket::SocketTimeoutError) {
            m_problem = tr("the running Vantorelle did not take the connection (%1)")
                            .arg(socket.errorString());
            return Delivery::failed;
        }
        return Delivery::nobodyThere;
    }
    // Not even a request of the background kind is taken as handed over.
    if (!peerIsThisUser(socket)) {
        m_problem = tr("another user listens at %1; nothing was sent to it").arg(m_path);
        return Delivery::failed;
    }
    if (request.background && request.links.isEmpty())
        return Delivery::delivered; // it runs: nothing to show, nothing to open
    socket.write(encode(request));
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(answerTimeoutMs))
        answer += socket.readAll();
    if (answer == okAnswer)
        return Delivery::delivered;
    m_problem =
        tr("the running Vantorelle did not take the request (%1)")
            .arg(answer.isEmpty() ? socket.errorString() : QString::fromUtf8(answer.trimmed()));
    return Delivery::failed;
}

// The listening socket is the program's own, not a QLocalServer: that one
// closes and deletes its socket on the first failed accept, and the next
// start would become a second instance.
bool InstanceSocket::listen() {
    const QByteArray name = QFile::encodeName(m_path);
    const std::optional<sockaddr_un> address = unixSocketAddress(name);
    if (!address) {
        m_problem = tr("cannot listen at %1: the path is too long").arg(m_path);
        return false;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only the user may connect; the folder is the user's alone as well.
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, 64) != 0) {
        const int why = errno;
        m_problem =
            tr("cannot listen at %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(why)));
        if (listener >= 0) {
            struct stat bound {};
            if (why != EADDRINUSE && ::lstat(name.constData(), &bound) == 0 &&
                S_ISSOCK(bound.st_mode))
                ::unlink(name.constData());
            ::close(listener);
        }
        return false;
    }
    m_listener = listener;
    m_incoming = new QSocketNotifier(qintptr(listener), QSocketNotifier::Read, this);
    connect(m_incoming, &QSocketNotifier::activated, this, &InstanceSocket::accept);
    return true;
}

void InstanceSocket::accept() {
    for (;;) {
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            take(descriptor);
            continue;
        }
        const int why = errno; // before the log's own calls can change it
        if (why == EINTR || why == ECONNABORTED)
            continue;
        if (why == EAGAIN || why == EWOULDBLOCK)
            return;
        qCWarning(trovendaleLog).noquote()
            << "Cannot take a connection to the instance socket now:" << std::strerror(why);
        m_incoming->setEnabled(false);
        QTimer::singleShot(acceptRetryMs, m_incoming,
                           [notifier = m_incoming] { notifier->setEnabled(true); });
        return;
    }
}

void InstanceSocket::take(int descriptor) {
    // The peers are this object's children until they are gone.
    if (findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() >= maximumPeers) {
        ::close(descriptor);
        qCWarning(trovendaleLog) << "Refused a connection to the instance socket: already"
                                 << maximumPeers << "open";
        return;
    }
    auto* peer = new QLocalSocket(this);
    if (!peer->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete peer;
        return;
    }
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!peerIsThisUser(*peer)) {
        qCWarning(trovendaleLog) << "Refused a connection to the instance socket from another "
                                    "user";
        peer->abort();
        peer->deleteLater();
        return;
    }
    QTimer::singleShot(idleTimeoutMs, peer, [peer] {
        peer->abort();
        peer->deleteLater();
    });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] { receive(peer); });
}

void InstanceSocket::receive(QLocalSocket* peer) {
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
    peer->write(okAnswer);
    peer->disconnectFromServer();
    if (method == QLatin1String("Open"))
        Q_EMIT openRequested(ApplicationObject::linksOf(links), activation);
    else
        Q_EMIT activateRequested(activation);
}
