#include "platform/linux/launching/ChildReaper.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Through the system call: not every C library declares it (or declares it for C++).
int pidfdOf(pid_t pid) {
    return int(syscall(SYS_pidfd_open, pid, 0)); // close-on-exec
}

} // namespace

bool ChildReaper::available() {
    static const bool given = [] {
        const int self = pidfdOf(getpid());
        if (self < 0)
            return false;
        // Waiting through a pidfd came one kernel later: it refuses this
        // process as no child of its own, or the kind of ID as unknown.
        siginfo_t info{};
        const bool waits =
            waitid(idtype_t(P_PIDFD), id_t(self), &info, WEXITED | WNOHANG) != 0 && errno == ECHILD;
        close(self);
        return waits;
    }();
    return given;
}

ChildReaper& ChildReaper::instance() {
    // Never destroyed: a child that ends while the program ends is the system's.
    static ChildReaper* const reaper = new ChildReaper;
    return *reaper;
}

void ChildReaper::adopt(qint64 pid) {
    // The ID cannot be reused before the child is reaped: this pidfd is its own.
    const int pidfd = pidfdOf(pid_t(pid));
    if (pidfd < 0) {
        // Out of descriptors: a thread waits for this one child instead.
        std::thread([pid] { waitpid(pid_t(pid), nullptr, 0); }).detach();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, pidfd] { watch(pidfd); }, Qt::QueuedConnection);
}

void ChildReaper::watch(int pidfd) {
    auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [notifier, pidfd] {
        siginfo_t info{};
        if (waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED | WNOHANG) != 0 ||
            info.si_pid != 0) {
            notifier->setEnabled(false);
            notifier->deleteLater();
            close(pidfd);
        }
    });
}
