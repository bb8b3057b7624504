#pragma once

#include "platform/CancellationSource.h"
#include "platform/Wakeups.h"
#include "workspace/WindowPlacer.h"

#include <QHash>
#include <QObject>
#include <QProcessEnvironment>
#include <functional>
#include <memory>

class Clock;
class WindowOwners;
class SwayIpcConnection;
struct SwayTree;

// Places windows through the IPC of sway (and i3): `[con_id=N]` commands
// for the windows of the application's own processes and their children, as
// the layout tree tells each window's process; never by app_id or window
// class, which another program may share. New windows are announced by the
// window events the placer subscribes to.
class SwayWindowPlacer final : public QObject, public WindowPlacer {
    Q_OBJECT

public:
    // The processes of the X11 windows by their ids, where the tree does not
    // say (i3 gives a window id alone).
    using X11Processes = std::function<QHash<quint32, qint64>()>;

    // None where neither SWAYSOCK nor I3SOCK is set.
    static std::unique_ptr<SwayWindowPlacer>
    open(WindowOwners& running, Clock& clock,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
         X11Processes x11Processes = {});
    // i3 in an X11 session (I3SOCK set): its IPC, which floats and moves
    // tiled windows as EWMH cannot, with the processes read from X11.
    // None without I3SOCK or an X display.
    static std::unique_ptr<SwayWindowPlacer>
    openOnI3(WindowOwners& running, Clock& clock,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    SwayWindowPlacer(std::unique_ptr<SwayIpcConnection> connection, WindowOwners& running,
                     Clock& clock, X11Processes x11Processes);
    ~SwayWindowPlacer() override;

    void place(QString bundleId, AppPlacement placement) override;
    QCoro::Task<> settled() override;
    QCoro::Task<std::optional<AppPlacement>> currentPlacement(QString bundleId) override;
    QCoro::Task<QList<OpenWindow>> openWindows(bool allWorkspaces) override;
    void showWorkspace(int number) override;
    QCoro::Task<QStringList> workspaceNames() override;
    QCoro::Task<QList<MonitorArea>> monitors() override;

private:
    QCoro::Task<> follow(QString bundleId, AppPlacement placement);
    QCoro::Task<std::optional<SwayTree>> tree(CancellationToken cancel);
    QCoro::Task<> runCommands(QString commands);
    // The tree and, on i3, the processes of its X11 windows.
    struct Look;
    QCoro::Task<std::optional<Look>> look(CancellationToken cancel);
    void windowChanged(const QString& change);

    std::unique_ptr<SwayIpcConnection> m_connection;
    WindowOwners& m_running;
    Clock& m_clock;
    X11Processes m_x11Processes;
    int m_following = 0;    // placings started and not yet ended
    quint64 m_appeared = 0; // windows announced so far
    Wakeups m_windowAppeared;
    Wakeups m_lastPlacingEnded;
    CancellationSource m_stop;
};
