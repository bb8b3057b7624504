#pragma once

#include "platform/InstanceRequest.h"

#include <QObject>
#include <QString>

class QLocalSocket;
class QSocketNotifier;

// The running instance's way in where there is no session bus: a local
// socket in the user's runtime folder that only the user can open, and
// whose peers are checked to be the user too, at both ends: a later start
// sends nothing to a listener of another user. A later start writes one line
// of JSON ({"method": "Activate" or "Open", "uris": [...], "platform-data":
// {...}}, as the bus call carries it) and waits for "ok".
class InstanceSocket : public QObject {
    Q_OBJECT

public:
    enum class Claim { listening, handedOver, failed };

    // com.trovendale.Vantorelle.socket in the user's private runtime folder;
    // empty, with `why`, when the user has none.
    static QString defaultPath(QString& why);
    explicit InstanceSocket(QString path, QObject* parent = nullptr);
    ~InstanceSocket() override; // a socket it listens at goes with it

    // Hands the request to the instance that listens at the path, or, when
    // none does, listens there itself.
    Claim claim(const InstanceRequest& request);
    // Hands the request to the instance that listens at the path; false
    // when none does or it did not take it.
    bool handOver(const InstanceRequest& request);
    QString problem() const { return m_problem; }

Q_SIGNALS:
    void activateRequested(const Activation& activation);
    void openRequested(const QList<QUrl>& links, const Activation& activation);

private:
    enum class Delivery { delivered, nobodyThere, failed };
    Delivery deliver(const InstanceRequest& request);
    bool listen();
    void accept();
    void take(int descriptor);
    void receive(QLocalSocket* peer);

    QString m_path;
    int m_listener = -1;
    QSocketNotifier* m_incoming = nullptr;
    QString m_problem;
};
