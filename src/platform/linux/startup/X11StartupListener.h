#pragma once

#include "platform/linux/startup/StartupMessage.h"

#include <QHash>
#include <QObject>
#include <memory>

class QSocketNotifier;
class XcbConnection;

// Receives the startup messages that any client sends to the root window,
// on a connection of its own, joining each sender's 20-byte pieces.
class X11StartupListener : public QObject {
    Q_OBJECT

public:
    explicit X11StartupListener(std::unique_ptr<XcbConnection> connection,
                                QObject* parent = nullptr);
    ~X11StartupListener() override;

Q_SIGNALS:
    void received(const StartupMessage& message);
    // A `remove:` message: the sequence with this ID has ended.
    void completed(const QString& startupId);

private:
    void readEvents();

    std::unique_ptr<XcbConnection> m_connection;
    QSocketNotifier* m_notifier = nullptr;
    quint32 m_begin = 0;
    quint32 m_more = 0;
    QHash<quint32, QByteArray> m_pending; // by sending window
};
