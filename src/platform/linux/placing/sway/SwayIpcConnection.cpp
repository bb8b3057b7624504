/*
 * Pairs replies with requests purely by order, as the protocol carries no request ids. Each
 * request lists a record, writes its message and sleeps on the clock; readReplies() fills the
 * oldest record and cancels its sleep, so cancelling is the wake-up for success and failure alike,
 * and only a filled reply tells them apart. Losing the connection wakes all waiting requests
 * empty-handed, and the next request connects again. Woken code may destroy this object, hence the
 * guarded pointers.
 */
#include "platform/linux/placing/sway/SwayIpcConnection.h"

#include "platform/Clock.h"
#include "platform/LogChannel.h"

#include <QJsonArray>
#include <QPointer>

std::unique_ptr<SwayIpcConnection> SwayIpcConnection::open(Clock& clock,
                                                           const QProcessEnvironment& environment) {
    for (const char* variable : {"SWAYSOCK", "I3SOCK"}) {
        const QString path = environment.value(QLatin1String(variable));
        if (!path.isEmpty())
            return std::make_unique<SwayIpcConnection>(path, clock);
    }
    return nullptr;
}

SwayIpcConnection::SwayIpcConnection(QString socketPath, Clock& clock)
    : m_path(std::move(socketPath)), m_clock(clock) {
    connect(&m_socket, &UnixStreamSocket::readyRead, this, &SwayIpcConnection::readReplies);
    // Without this, requests waiting on a lost connection would sleep out the full answerLimit.
    connect(&m_socket, &UnixStreamSocket::disconnected, this, [this] {
        qCInfo(trovendaleLog).noquote() << QStringLiteral("The window manager's socket %1: %2")
                                               .arg(m_path, m_socket.errorString());
        dropConnection();
    });
}

SwayIpcConnection::~SwayIpcConnection() {
    // Wakes every waiting request while this is still whole.
    disconnect(&m_socket, nullptr, this, nullptr);
    // The list is emptied before anyone wakes, so a resumed request no longer finds itself in it
    // and does not go on to drop the connection of an object being destroyed.
    const QList<Pending*> pending = std::exchange(m_pending, {});
    for (Pending* request : pending)
        request->done.cancel();
}

QCoro::Task<bool> SwayIpcConnection::connected(CancellationToken cancel) {
    using namespace std::chrono_literals;
    constexpr auto retryInterval = 20ms;
    const QPointer<SwayIpcConnection> alive(this);
    // Counts the sleeps, not the time spent connecting: 5 s in steps of 20 ms allows 250 sleeps,
    // with one last attempt after them.
    for (std::chrono::nanoseconds waited{0};; waited += retryInterval) {
        if (m_socket.isConnected())
            co_return !cancel.isCancelled();
        // A new connection must not inherit half a message or the broken state of the old stream,
        // and the window manager knows no subscription on it yet.
        m_reader = {};
        m_subscribed = false;
        switch (m_socket.connectTo(m_path)) {
        case UnixStreamSocket::Connect::connected:
            co_return !cancel.isCancelled();
        case UnixStreamSocket::Connect::busy:
            break;
        case UnixStreamSocket::Connect::refused:
            qCInfo(trovendaleLog).noquote() << QStringLiteral("The window manager's socket %1: %2")
                                                   .arg(m_path, m_socket.errorString());
            co_return false;
        }
        if (waited >= answerLimit || cancel.isCancelled())
            co_return false;
        try {
            co_await m_clock.sleep(retryInterval, cancel);
        } catch (const CancellationError&) {
            co_return false;
        }
        // The connection may have been destroyed during the sleep; the next round would touch its
        // members.
        if (!alive)
            co_return false;
    }
}

QCoro::Task<std::optional<QJsonDocument>>
SwayIpcConnection::request(quint32 type, QByteArray payload, CancellationToken cancel) {
    if (!co_await connected(cancel))
        co_return std::nullopt;
    // Lives in this coroutine's frame while the list holds a bare pointer to it, so it has to be
    // off the list before the coroutine ends.
    Pending pending;
    m_pending.append(&pending);
    m_socket.write(I3IpcReader::encoded(type, payload));
    {
        // The caller's token is passed on to the record's own, leaving one thing to sleep on. The
        // registration ends with this block, before the record it refers to.
        const CancellationToken::Registration given =
            cancel.onCancel([&pending] { pending.done.cancel(); });
        // A sleep that runs its full length and one that is cancelled both go on below; the list
        // and the reply tell what happened.
        try {
            co_await m_clock.sleep(answerLimit, pending.done.token());
        } catch (const CancellationError&) {
        }
    }
    // Still listed: no answer came in time. Its answer, if it comes, is no
    // longer told apart from the next ones': start afresh.
    if (m_pending.removeAll(&pending) > 0) {
        if (!cancel.isCancelled())
            qCInfo(trovendaleLog).noquote()
                << QStringLiteral("The window manager did not answer within %1 s")
                       .arg(answerLimit.count());
        // A cancelled request comes here as well, so giving up on one fails the others still
        // waiting on this connection.
        dropConnection();
        co_return std::nullopt;
    }
    // Off the list yet without a reply: the connection was dropped or destroyed meanwhile. Only
    // locals are used from here on, as this may be gone.
    if (!pending.reply)
        co_return std::nullopt;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(*pending.reply, &error);
    if (error.error != QJsonParseError::NoError)
        co_return std::nullopt;
    co_return document;
}

QCoro::Task<bool> SwayIpcConnection::run(QString commands, CancellationToken cancel) {
    const std::optional<QJsonDocument> reply =
        co_await request(I3IpcReader::runCommand, commands.toUtf8(), cancel);
    if (!reply)
        co_return false;
    bool succeeded = true;
    // One string may hold several commands, each with its own outcome. The loop goes on after a
    // failure so that every refusal reaches the log.
    for (const QJsonValue outcome : reply->array()) {
        if (outcome.toObject().value(QStringLiteral("success")).toBool())
            continue;
        succeeded = false;
        qCInfo(trovendaleLog).noquote()
            << QStringLiteral("The window manager refused \"%1\": %2")
                   .arg(commands, outcome.toObject().value(QStringLiteral("error")).toString());
    }
    co_return succeeded;
}

QCoro::Task<bool> SwayIpcConnection::subscribeToWindows(CancellationToken cancel) {
    // The flag outlives a lost connection until the next connect resets it, so the socket's state
    // counts too.
    if (m_subscribed && m_socket.isConnected())
        co_return true;
    const std::optional<QJsonDocument> reply =
        co_await request(I3IpcReader::subscribe, R"(["window"])", cancel);
    m_subscribed = reply && reply->object().value(QStringLiteral("success")).toBool();
    co_return m_subscribed;
}

void SwayIpcConnection::readReplies() {
    // A requester that runs on, or a listener of an event, may end what owns
    // this connection before the loop is back.
    const QPointer<SwayIpcConnection> alive(this);
    m_reader.append(m_socket.readAll());
    while (const std::optional<I3IpcReader::Message> message = m_reader.next()) {
        // Events are told by their type bit and take no record off the list; otherwise one
        // arriving between two replies would shift every later answer to the wrong request.
        if (message->isEvent()) {
            if (message->type == I3IpcReader::windowEvent) {
                const QJsonObject event = QJsonDocument::fromJson(message->payload).object();
                Q_EMIT windowChanged(event.value(QStringLiteral("change")).toString(),
                                     event.value(QStringLiteral("container")).toObject());
            }
        } else if (!m_pending.isEmpty()) {
            // Removed and filled before the cancel, because the requester resumes inside that call
            // and takes a record still listed for a timeout.
            Pending* answered = m_pending.takeFirst();
            answered->reply = message->payload;
            answered->done.cancel(); // the requester runs on from here
        }
        if (!alive)
            return;
    }
    if (m_reader.broken()) {
        qCInfo(trovendaleLog).noquote()
            << QStringLiteral("The window manager's socket %1 sent what is not its protocol")
                   .arg(m_path);
        dropConnection();
    }
}

// Takes the list over before waking anyone, so each woken request finds itself gone from it and
// ends without a reply. The socket is closed last, and only if no woken requester destroyed this
// object.
void SwayIpcConnection::dropConnection() {
    const QList<Pending*> pending = std::exchange(m_pending, {});
    const QPointer<SwayIpcConnection> alive(this);
    for (Pending* request : pending)
        request->done.cancel();
    if (alive)
        m_socket.abort();
}
