#pragma once

#include "platform/CancellationSource.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <map>
#include <memory>

class Clock;
class X11StartupListener;
class X11StartupNotifier;
class XcbConnection;

// What the desktop shows about one launch while it starts.
struct StartupLaunch {
    QString desktopId;
    QString name;           // shown beside the busy cursor
    QString icon;           // the entry's Icon
    QString startupWmClass; // the entry's StartupWMClass
    QString binary;         // the program of the entry's Exec
};

// The startup sequences of this program's own launches. In an X11 session
// each launch gets an ID, announced with a `new:` message; the sequence ends
// with a `remove:` message: sent by the application when its window maps, or
// by this program when the launch failed, finished by other signs, or took
// longer than the launch limit, so that no busy cursor lingers. Elsewhere
// there is no ID to give (a Wayland token cannot be had here).
class StartupSequences : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds limit{10};

    // Without a connection (no X11 session) no sequence is ever begun.
    StartupSequences(std::unique_ptr<XcbConnection> connection,
                     std::unique_ptr<X11StartupListener> listener, Clock& clock,
                     QObject* parent = nullptr);
    ~StartupSequences() override;

    // The ID for the launch's DESKTOP_STARTUP_ID; empty when none can be given.
    QString begin(const StartupLaunch& launch);
    // Sends `remove:` for a sequence still open.
    void end(const QString& startupId);
    void endAllOf(const QString& desktopId);
    // Ends the sequence, if it is still open, when `cancel` trips: the launch was given up.
    void endWhenCancelled(const QString& startupId, const CancellationToken& cancel);
    // The ID of an open sequence of the application; empty when none is open.
    QString openSequenceOf(const QString& desktopId) const;
    QStringList openSequencesOf(const QString& desktopId) const;
    // The application's latest launch was completed, by a `remove:` from anyone.
    bool hasCompletedLaunch(const QString& desktopId) const;

Q_SIGNALS:
    void completed(const QString& startupId, const QString& desktopId);

private:
    static QCoro::Task<> expireLater(QPointer<StartupSequences> self, Clock* clock,
                                     QString startupId, CancellationToken gone);
    void markCompleted(const QString& startupId);
    void close(const QString& startupId);

    std::unique_ptr<XcbConnection> m_connection;
    std::unique_ptr<X11StartupNotifier> m_notifier;
    std::unique_ptr<X11StartupListener> m_listener;
    Clock& m_clock;
    QHash<QString, QString> m_open;                               // startup ID -> desktop ID
    QHash<QString, QString> m_completed;                          // startup ID -> desktop ID
    std::map<QString, CancellationToken::Registration> m_givenUp; // by startup ID
    CancellationSource m_expiries; // wakes the pending expiries when this goes
};
