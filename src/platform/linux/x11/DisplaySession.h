#pragma once

#include <QProcessEnvironment>

// Which kind of graphical session the program runs in. X11 is used only in an
// X11 session: under Wayland, connecting to X would start an on-demand
// Xwayland, and native Wayland windows are not visible there anyway.
namespace DisplaySession {

// XDG_SESSION_TYPE=x11, or (no session type given) DISPLAY set and no WAYLAND_DISPLAY.
bool isX11(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
bool isWayland(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace DisplaySession
