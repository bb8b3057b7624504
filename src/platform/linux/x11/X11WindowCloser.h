#pragma once

#include "platform/linux/x11/X11Windows.h"

class XcbConnection;

// Closes windows the way pagers and task bars do: a _NET_CLOSE_WINDOW request
// to the window manager for each, which hands the window WM_DELETE_WINDOW, so
// that the application may ask about unsaved work first. Only windows that
// take WM_DELETE_WINDOW are asked: for any other the window manager would cut
// its client's connection, which is forcing it, not asking.
class X11WindowCloser {
public:
    explicit X11WindowCloser(XcbConnection& connection);
    // False, with nothing sent, when none of the windows takes the request
    // or no window manager would act on it.
    bool close(const QList<X11Window>& windows);

private:
    bool windowManagerCloses();
    QList<X11Window> takingDeleteRequests(const QList<X11Window>& windows);

    XcbConnection& m_connection;
};
