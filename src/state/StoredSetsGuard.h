#pragma once

#include "platform/SettingsLock.h"

#include <memory>

class TrovendaleViewModel;

// Held around one change the window makes to the sets: the settings' change
// lock, taken in one try, and the sets read again first when another process
// saved them since they were read, so that its changes are shown and kept.
// When the lock cannot be had the change must not go ahead: the view model's
// error says why.
class StoredSetsGuard {
public:
    // quietly: a lock that cannot be had publishes no error (a reload that can wait).
    static StoredSetsGuard take(TrovendaleViewModel& viewModel, bool quietly = false);
    bool held() const { return bool(m_lock); }
    bool busy() const { return m_busy; }

private:
    StoredSetsGuard(std::unique_ptr<SettingsLock> lock, bool busy)
        : m_lock(std::move(lock)), m_busy(busy) {}
    std::unique_ptr<SettingsLock> m_lock;
    bool m_busy;
};
