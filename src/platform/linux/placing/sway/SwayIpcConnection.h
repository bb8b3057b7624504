#pragma once

#include "platform/CancellationSource.h"
#include "platform/linux/placing/sway/I3IpcReader.h"
#include "platform/linux/placing/sway/UnixStreamSocket.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <chrono>
#include <memory>
#include <optional>

class Clock;

// A connection to the IPC socket of sway or i3, read and written on the main
// thread without ever blocking it: requests are answered in the order they
// were sent, and the events it subscribed to arrive in between.
class SwayIpcConnection final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds answerLimit{5};

    // The socket SWAYSOCK names, else I3SOCK; none when neither is set.
    static std::unique_ptr<SwayIpcConnection>
    open(Clock& clock,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    SwayIpcConnection(QString socketPath, Clock& clock);
    ~SwayIpcConnection() override;

    // The reply's JSON; none when the compositor cannot be reached, does not
    // answer within answerLimit, or `cancel` trips first.
    QCoro::Task<std::optional<QJsonDocument>> request(quint32 type, QByteArray payload = {},
                                                      CancellationToken cancel = {});
    // Runs commands; false, with each error in the log, when one failed.
    QCoro::Task<bool> run(QString commands, CancellationToken cancel = {});
    // Asks for the window events once per connection.
    QCoro::Task<bool> subscribeToWindows(CancellationToken cancel = {});

Q_SIGNALS:
    // A window event: "new", "close", "focus", "move", ..., with its container.
    void windowChanged(const QString& change, const QJsonObject& container);

private:
    struct Pending {
        std::optional<QByteArray> reply;
        CancellationSource done;
    };

    // Connects unless connected, trying again while the compositor's queue of
    // connections is full, up to answerLimit.
    QCoro::Task<bool> connected(CancellationToken cancel);
    void readReplies();
    void dropConnection();

    QString m_path;
    Clock& m_clock;
    UnixStreamSocket m_socket;
    I3IpcReader m_reader;
    QList<Pending*> m_pending; // oldest request first
    bool m_subscribed = false;
};
