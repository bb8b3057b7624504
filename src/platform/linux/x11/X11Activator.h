#pragma once

#include "platform/linux/x11/X11Windows.h"

class XcbConnection;

// Brings windows forward the way pagers do: a _NET_ACTIVE_WINDOW request to
// the window manager for each (source indication 2, the server's current
// time), so that focus-stealing prevention lets it through.
class X11Activator {
public:
    explicit X11Activator(XcbConnection& connection);
    // `windows` bottom of the stack first: the topmost ends up active and
    // the windows keep their order among themselves.
    void activate(const QList<X11Window>& windows);

private:
    XcbConnection& m_connection;
};
