#pragma once

#include "workspace/MonitorArea.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class XcbConnection;

// What the window manager shows of one window.
struct X11WindowState {
    static constexpr int onAllDesktops = -1;
    int desktop = onAllDesktops; // numbered from 0, as EWMH numbers them
    bool maximised = false;      // both ways
    QRect frame;                 // the outer frame, decorations included, in root coordinates
    QString title;
    bool transient = false; // a dialog of another window (WM_TRANSIENT_FOR)
    bool normal = true;     // not a dock, desktop, splash or menu (_NET_WM_WINDOW_TYPE)
};

// The virtual desktops, monitors and work area of an X11 session, and the
// requests that move windows among them, sent as pagers send them (EWMH
// client messages with source indication 2), so that any EWMH window manager
// acts on them.
class X11Desktop {
public:
    explicit X11Desktop(XcbConnection& connection);

    int desktopCount();
    int currentDesktop(); // -1 when the window manager does not say
    // The desktops' names where the window manager keeps them; may be shorter
    // than the number of desktops.
    QStringList desktopNames();
    // The monitors from RandR, each with the part of the work area
    // (_NET_WORKAREA of the current desktop) on it; the whole screen as one
    // monitor where RandR lists none.
    QList<MonitorArea> monitors();
    // None when the window is gone or the server does not answer.
    std::optional<X11WindowState> stateOf(quint32 window);

    void moveToDesktop(quint32 window, int desktop);
    void setMaximised(quint32 window, bool maximised);
    // Moves and resizes the window so that its outer frame is `frame`.
    void moveResize(quint32 window, const QRect& frame);
    void showDesktop(int desktop);

private:
    std::optional<QRect> workArea();

    XcbConnection& m_connection;
};
