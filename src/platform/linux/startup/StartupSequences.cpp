/*
 * Tracks this program's launches from their `new:` message until they finish, fail, are cancelled
 * or run out of time. begin() opens a sequence and starts its timer; the ways to stop it meet in
 * close(), which forgets the ID, so whichever comes first wins and later ones find nothing open.
 * end() announces the removal itself, while markCompleted() reacts to a `remove:` the listener
 * heard. Sequences that completed are remembered until the application is launched again.
 */
#include "platform/linux/startup/StartupSequences.h"

#include "platform/Clock.h"
#include "platform/linux/startup/StartupIds.h"
#include "platform/linux/startup/X11StartupListener.h"
#include "platform/linux/startup/X11StartupNotifier.h"
#include "platform/linux/x11/XcbConnection.h"

StartupSequences::StartupSequences(std::unique_ptr<XcbConnection> connection,
                                   std::unique_ptr<X11StartupListener> listener, Clock& clock,
                                   QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_listener(std::move(listener)),
      m_clock(clock) {
    // The notifier exists only with a connection, so testing m_notifier also covers m_connection
    // elsewhere.
    if (m_connection)
        m_notifier = std::make_unique<X11StartupNotifier>(*m_connection);
    if (m_listener)
        connect(m_listener.get(), &X11StartupListener::completed, this,
                &StartupSequences::markCompleted);
}

StartupSequences::~StartupSequences() {
    // keys() returns a copy, which lets end() remove entries during the loop.
    for (const QString& id : m_open.keys())
        end(id);
    m_expiries.cancel();
}

QString StartupSequences::begin(const StartupLaunch& launch) {
    // An empty ID tells the caller that no sequence was opened.
    if (!m_notifier || m_connection->hasError())
        return {};
    const QString id = StartupIds::make(launch.desktopId, m_connection->serverTime());
    StartupMessage message = StartupMessage::make(QStringLiteral("new"), id);
    message.set(QStringLiteral("NAME"), launch.name.isEmpty() ? launch.desktopId : launch.name);
    message.set(QStringLiteral("SCREEN"), QString::number(m_connection->screenNumber()));
    message.set(QStringLiteral("APPLICATION_ID"), launch.desktopId);
    if (!launch.icon.isEmpty())
        message.set(QStringLiteral("ICON"), launch.icon);
    if (!launch.binary.isEmpty())
        message.set(QStringLiteral("BIN"), launch.binary);
    if (!launch.startupWmClass.isEmpty())
        message.set(QStringLiteral("WMCLASS"), launch.startupWmClass);
    m_notifier->send(message);
    // Only the latest launch of an application tells whether it has finished.
    m_completed.removeIf(
        [&launch](const auto& entry) { return entry.value() == launch.desktopId; });
    m_open.insert(id, launch.desktopId);
    // The task is not kept: the coroutine runs on by itself, and m_expiries wakes it early on
    // destruction.
    expireLater(this, &m_clock, id, m_expiries.token());
    return id;
}

void StartupSequences::end(const QString& startupId) {
    if (!m_open.contains(startupId))
        return;
    // Closed before sending: when the listener hears this `remove:`, the ID is no longer open, so
    // a sequence ended here is not counted as completed.
    close(startupId);
    if (m_notifier && !m_connection->hasError())
        m_notifier->send(StartupMessage::remove(startupId));
}

void StartupSequences::close(const QString& startupId) {
    m_open.remove(startupId);
    m_givenUp.erase(startupId);
}

void StartupSequences::endWhenCancelled(const QString& startupId, const CancellationToken& cancel) {
    if (!m_open.contains(startupId))
        return;
    // A launch already given up is ended at once, without registering a callback.
    if (cancel.isCancelled()) {
        end(startupId);
        return;
    }
    // Keyed by startup ID, so a second call for the same sequence replaces the earlier
    // registration.
    m_givenUp.insert_or_assign(startupId, cancel.onCancel([this, startupId] { end(startupId); }));
}

void StartupSequences::endAllOf(const QString& desktopId) {
    for (const QString& id : m_open.keys(desktopId))
        end(id);
}

QString StartupSequences::openSequenceOf(const QString& desktopId) const {
    // With several open, which one is returned is unspecified, as the hash has no order.
    return m_open.key(desktopId);
}

QStringList StartupSequences::openSequencesOf(const QString& desktopId) const {
    return m_open.keys(desktopId);
}

bool StartupSequences::hasCompletedLaunch(const QString& desktopId) const {
    return !m_completed.keys(desktopId).isEmpty();
}

void StartupSequences::markCompleted(const QString& startupId) {
    const auto found = m_open.constFind(startupId);
    if (found == m_open.cend())
        return; // someone else's launch, or already ended here
    // Copied first, because close() removes the entry that `found` points to.
    const QString desktopId = *found;
    close(startupId);
    // Recorded before the signal, so a slot that asks hasCompletedLaunch() already gets true.
    m_completed.insert(startupId, desktopId);
    Q_EMIT completed(startupId, desktopId);
}

// Static, with its arguments taken by value: they live in the coroutine's frame, and the QPointer
// tells whether the object survived the sleep. The clock must outlive the wait.
QCoro::Task<> StartupSequences::expireLater(QPointer<StartupSequences> self, Clock* clock,
                                            QString startupId, CancellationToken gone) {
    try {
        co_await clock->sleep(limit, gone);
    } catch (const CancellationError&) {
        co_return; // the sequences are being destroyed and have ended every one
    }
    // Does nothing when the sequence was closed within the ten seconds.
    if (self)
        self->end(startupId);
}
