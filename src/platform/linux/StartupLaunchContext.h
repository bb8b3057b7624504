#pragma once

#include <gio/gio.h>

class StartupSequences;

// A GIO launch context that gives each launch of an entry with
// StartupNotify=true a startup ID of this program's own (announced on X11),
// and ends the sequence when GIO reports that the launch failed.
class StartupLaunchContext {
public:
    // `sequences` must outlive every launch made with this context.
    explicit StartupLaunchContext(StartupSequences& sequences);
    ~StartupLaunchContext();
    StartupLaunchContext(const StartupLaunchContext&) = delete;
    StartupLaunchContext& operator=(const StartupLaunchContext&) = delete;

    GAppLaunchContext* get() const { return m_context; }

private:
    GAppLaunchContext* m_context;
};
