#pragma once

#include <QString>
#include <gio/gio.h>

class StartupSequences;

// A GIO launch context that gives each launch of an entry with
// StartupNotify=true a startup ID of this program's own (announced on X11),
// and ends the sequence when GIO reports that the launch failed.
//
// The startup ID or activation token this program was started with is never
// handed on as it stands: each would tie every launched application to a
// launch long over. A Wayland activation token (one use only) goes to the
// first application launched, which then gets the focus the token grants.
class StartupLaunchContext {
public:
    // `sequences` must outlive every launch made with this context.
    explicit StartupLaunchContext(StartupSequences& sequences, const QString& activationToken = {});
    ~StartupLaunchContext();
    StartupLaunchContext(const StartupLaunchContext&) = delete;
    StartupLaunchContext& operator=(const StartupLaunchContext&) = delete;

    GAppLaunchContext* get() const { return m_context; }
    // A process was started: the activation token, if still held, went with it.
    void tokenHandedOn();

private:
    GAppLaunchContext* m_context;
};
