#include "SessionServices.h"

#include "platform/linux/bus/FreedesktopNotifier.h"
#include "platform/linux/placing/X11WindowPlacer.h"
#include "platform/linux/placing/kwin/KWinWindowPlacer.h"
#include "platform/linux/placing/sway/SwayWindowPlacer.h"
#include "platform/linux/signals/SessionDesktopSignals.h"
#include "platform/linux/x11/DisplaySession.h"

SessionServices& SessionServices::instance() {
    static SessionServices services;
    return services;
}

QFuture<DesktopServices*> SessionServices::linked() {
    return QtFuture::makeReadyFuture<DesktopServices*>(&instance());
}

std::unique_ptr<DesktopSignals> SessionServices::signals(Clock& clock) {
    return std::make_unique<SessionDesktopSignals>(clock);
}

// How this session lets the program move other programs' windows: i3's IPC
// on i3, EWMH on any other X11 window manager; sway's IPC on sway; KWin's
// scripts on Plasma; none elsewhere (GNOME).
std::unique_ptr<WindowPlacer> SessionServices::placer(WindowOwners& owners, Clock& clock) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (DisplaySession::isX11(environment)) {
        if (std::unique_ptr<WindowPlacer> i3 =
                SwayWindowPlacer::openOnI3(owners, clock, environment))
            return i3;
        return X11WindowPlacer::open(owners, clock, environment);
    }
    if (!DisplaySession::isWayland(environment))
        return nullptr;
    if (std::unique_ptr<WindowPlacer> sway = SwayWindowPlacer::open(owners, clock, environment))
        return sway;
    return KWinWindowPlacer::open(owners, clock, environment);
}

std::unique_ptr<DesktopNotifier> SessionServices::notifier() {
    return std::make_unique<FreedesktopNotifier>();
}
