/*
 * Tells X11 from Wayland by environment variables alone, without connecting to a display server.
 * XDG_SESSION_TYPE decides when it is x11 or wayland; for other values, such as tty or none, the
 * display variables do.
 */
#include "platform/linux/x11/DisplaySession.h"

namespace DisplaySession {

bool isX11(const QProcessEnvironment& environment) {
    const QString type = environment.value(QStringLiteral("XDG_SESSION_TYPE"));
    if (type == QLatin1String("x11"))
        return !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    if (type == QLatin1String("wayland"))
        return false;
    // With both variables set this is false and isWayland() true: the two never hold together.
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() &&
           environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

bool isWayland(const QProcessEnvironment& environment) {
    const QString type = environment.value(QStringLiteral("XDG_SESSION_TYPE"));
    if (type == QLatin1String("wayland"))
        return true;
    if (type == QLatin1String("x11"))
        return false;
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

} // namespace DisplaySession
