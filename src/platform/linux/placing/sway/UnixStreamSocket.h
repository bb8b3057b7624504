#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

// A stream socket to a Unix socket path, read and written on the main thread
// without blocking it, with QtCore alone: the command line links no QtNetwork.
// A Unix socket's connect never waits for the peer to answer: it is made at
// once, or refused, or the peer's queue of connections is full for now.
class UnixStreamSocket final : public QObject {
    Q_OBJECT

public:
    enum class Connect { connected, busy, refused };

    UnixStreamSocket() = default;
    ~UnixStreamSocket() override;
    UnixStreamSocket(const UnixStreamSocket&) = delete;
    UnixStreamSocket& operator=(const UnixStreamSocket&) = delete;

    // Connected already is connected; errorString() says why it is not.
    Connect connectTo(const QString& path);
    bool isConnected() const { return m_descriptor >= 0; }
    // Sent in order as the socket takes it; dropped when not connected.
    void write(const QByteArray& bytes);
    QByteArray readAll() { return std::exchange(m_incoming, {}); }
    // Closes the socket at once, without disconnected().
    void abort();
    QString errorString() const { return m_error; }

Q_SIGNALS:
    void readyRead();
    // The peer closed the connection, or it failed (errorString() says how).
    void disconnected();

private:
    void readAvailable();
    void flush();
    void fail(int error);

    int m_descriptor = -1;
    // Children, let go with deleteLater: one of them may be what called.
    QSocketNotifier* m_reading = nullptr;
    QSocketNotifier* m_writing = nullptr;
    QByteArray m_incoming;
    QByteArray m_outgoing;
    QString m_error;
};
