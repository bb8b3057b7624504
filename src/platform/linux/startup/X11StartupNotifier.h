#pragma once

#include "platform/linux/startup/StartupMessage.h"

class XcbConnection;

// Sends startup messages to the root window, as the startup-notification
// protocol has them: client messages of 20 bytes from the own window, the
// first of type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, the
// text ending with a nul byte.
class X11StartupNotifier {
public:
    explicit X11StartupNotifier(XcbConnection& connection);
    void send(const StartupMessage& message);

private:
    XcbConnection& m_connection;
};
