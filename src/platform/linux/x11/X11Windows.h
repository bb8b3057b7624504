#pragma once

#include <QList>
#include <QString>

class XcbConnection;

// One top-level window as the window manager lists it.
struct X11Window {
    quint32 id = 0;
    qint64 pid = 0;           // _NET_WM_PID; 0 when not set
    QString instanceName;     // WM_CLASS, first part
    QString className;        // WM_CLASS, second part
    QString gtkApplicationId; // _GTK_APPLICATION_ID
    bool mapped = false;      // viewable now (an iconified window is not)
    QString startupId;        // _NET_STARTUP_ID: the startup sequence it was launched with
};

// What tells an application's windows apart: its processes, the class its
// entry names (StartupWMClass) or, without one, its desktop file ID.
struct X11WindowOwner {
    QString desktopId;
    QString startupWmClass;
    QList<qint64> processIds;

    bool owns(const X11Window& window) const;
};

// The top-level windows of the X11 session, bottom of the stack first.
class X11Windows {
public:
    explicit X11Windows(XcbConnection& connection);

    QList<X11Window> topLevels();
    QList<X11Window> of(const X11WindowOwner& owner);

private:
    QList<quint32> clientWindows();

    XcbConnection& m_connection;
};
