#include "SettingsLocking.h"

#include "Clock.h"
#include "SettingsStore.h"

using namespace std::chrono_literals;

namespace {
// Another command holds the lock for milliseconds; a minute is a stuck holder.
constexpr auto retryInterval = 20ms;
constexpr auto longestWait = 60s;
} // namespace

QCoro::Task<LockAttempt> lockSettingsForChanges(SettingsStore& settings, Clock& clock) {
    std::chrono::nanoseconds waited{0};
    LockAttempt attempt = settings.tryLockForChanges();
    while (!attempt.lock && attempt.busy && waited < longestWait) {
        co_await clock.sleep(retryInterval);
        waited += retryInterval;
        attempt = settings.tryLockForChanges();
    }
    co_return attempt;
}
