#pragma once

#include <memory>

class Clock;
class DesktopNotifier;
class DesktopSignals;
class WindowOwners;
class WindowPlacer;

// The parts of the program that speak to the desktop session: its bus and
// its X11 display. The window links them; a command loads them as a module,
// on a worker beside its own start, so that QtDBus, xcb and what they bring
// (half of the libraries it would load) are not loaded before main.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual std::unique_ptr<DesktopSignals> signals(Clock& clock) = 0;
    // None where this session lets no program move another's windows.
    virtual std::unique_ptr<WindowPlacer> placer(WindowOwners& owners, Clock& clock) = 0;
    virtual std::unique_ptr<DesktopNotifier> notifier() = 0;
};
