#include "platform/linux/processes/ProcessTermination.h"

#include "platform/files/UniqueFd.h"
#include "platform/linux/processes/ProcFs.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace ProcessTermination {

namespace {
// The system calls themselves: the C library's wrappers lack C++ linkage here.
int openPidfd(qint64 pid) {
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0u));
}
bool sendThroughPidfd(int pidfd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u) == 0;
}
} // namespace

bool requestEnd(qint64 pid, quint64 startTicks) {
    if (pid <= 1 || startTicks == 0)
        return false;
    const UniqueFd process(openPidfd(pid));
    if (!process.isValid())
        return false; // gone already
    // The pidfd holds this very process now: whatever the ID names from here
    // on, the signal reaches the one checked.
    const auto stat = ProcFs::stat(pid);
    if (!stat || stat->startTicks != startTicks)
        return false;
    return sendThroughPidfd(process.get(), SIGTERM);
}

} // namespace ProcessTermination
