#pragma once

#include <QString>
#include <memory>

// A hold of the settings' change lock: while it lives no other process
// changes the settings. It must not outlive the store that gave it.
class SettingsLock {
public:
    virtual ~SettingsLock() = default;
};

// One try at the lock: held, or why not.
struct LockAttempt {
    std::unique_ptr<SettingsLock> lock;
    bool busy = false; // another process holds it: worth waiting for
    QString error;
};
