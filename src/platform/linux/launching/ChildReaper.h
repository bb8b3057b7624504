#pragma once

#include <QObject>

// Collects the exit status of each application this process started: GLib
// forks it straight from here, with no intermediate process that would leave
// it to init, so it stays this process's child until it ends. A pidfd per
// child is watched on the main thread; none is left a zombie, and no signal
// handler is installed that could take another library's children.
class ChildReaper : public QObject {
    Q_OBJECT

public:
    // Whether the kernel gives pidfds. Without them GLib's intermediate
    // process hands each application to init, as before.
    static bool available();
    // The one reaper, made on the main thread before the first launch.
    static ChildReaper& instance();

    // From any thread, while `pid` is this process's child and not yet reaped.
    void adopt(qint64 pid);

private:
    ChildReaper() = default;
    void watch(int pidfd);
};
