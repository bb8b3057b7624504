/*
 * Connects a non-blocking Unix stream socket and moves bytes between it and two buffers as
 * notifiers report it ready. Outgoing bytes are sent at once as far as the kernel takes them, and
 * the rest waits for a write notifier. Incoming bytes gather until the owner takes them with
 * readAll(). When reading meets the end or an error, what came is announced first, then the socket
 * is closed and disconnected() follows. The descriptor doubles as the connection state, with -1
 * for closed.
 */
#include "platform/linux/placing/sway/UnixStreamSocket.h"

#include "platform/linux/UnixSocketAddress.h"

#include <QFile>
#include <QPointer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

UnixStreamSocket::~UnixStreamSocket() {
    abort();
}

UnixStreamSocket::Connect UnixStreamSocket::connectTo(const QString& path) {
    if (isConnected())
        return Connect::connected;
    const std::optional<sockaddr_un> address = unixSocketAddress(QFile::encodeName(path));
    if (!address) {
        m_error = QStringLiteral("not a socket path");
        return Connect::refused;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Connect::refused;
    }
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        m_error = QString::fromLocal8Bit(std::strerror(error));
        // A full queue or an interrupted call may succeed later. The caller tries again through
        // connectTo(), which makes a new socket, as this one is closed already.
        return error == EAGAIN || error == EINTR ? Connect::busy : Connect::refused;
    }
    m_descriptor = descriptor;
    m_error.clear();
    m_reading = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_reading, &QSocketNotifier::activated, this, &UnixStreamSocket::readAvailable);
    return Connect::connected;
}

void UnixStreamSocket::write(const QByteArray& bytes) {
    if (!isConnected())
        return;
    m_outgoing += bytes;
    flush();
}

void UnixStreamSocket::flush() {
    while (!m_outgoing.isEmpty()) {
        const ssize_t sent =
            ::send(m_descriptor, m_outgoing.constData(), size_t(m_outgoing.size()), MSG_NOSIGNAL);
        if (sent >= 0) {
            // The kernel may take only a part: of 10 pending bytes with 4 sent, 6 stay for the
            // next turn of the loop.
            m_outgoing.remove(0, sent);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!m_writing) {
                m_writing = new QSocketNotifier(m_descriptor, QSocketNotifier::Write, this);
                connect(m_writing, &QSocketNotifier::activated, this, &UnixStreamSocket::flush);
            }
            // Enabled only while bytes are waiting; a socket with room is writable nearly all the
            // time and would keep waking the event loop.
            m_writing->setEnabled(true);
            return;
        }
        // The peer is gone: reading tells, once the loop is back.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_outgoing.clear();
    }
    if (m_writing)
        m_writing->setEnabled(false);
}

void UnixStreamSocket::readAvailable() {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(m_descriptor, chunk, sizeof chunk);
        if (got > 0) {
            m_incoming.append(chunk, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is the end of the stream and does not set errno, so it is passed on as
        // 0, which fail() words as a close by the peer.
        const int error = got == 0 ? 0 : errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            break;
        // A reader of what came may end this socket's owner.
        const QPointer<UnixStreamSocket> alive(this);
        if (!m_incoming.isEmpty())
            Q_EMIT readyRead();
        if (alive)
            fail(error);
        return;
    }
    if (!m_incoming.isEmpty())
        Q_EMIT readyRead();
}

// The order matters: the text is set and the socket closed before the signal, so a slot sees the
// reason and may connect again. Nothing is touched after the signal, as a slot may delete this
// object.
void UnixStreamSocket::fail(int error) {
    m_error = error == 0 ? QStringLiteral("closed by the peer")
                         : QString::fromLocal8Bit(std::strerror(error));
    abort();
    Q_EMIT disconnected();
}

void UnixStreamSocket::abort() {
    // Never watched once closed: the number may be another file's by then.
    for (QSocketNotifier* notifier :
         {std::exchange(m_reading, nullptr), std::exchange(m_writing, nullptr)}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    // Both buffers are emptied so that no bytes of this connection turn up in the next one.
    m_incoming.clear();
    m_outgoing.clear();
}
