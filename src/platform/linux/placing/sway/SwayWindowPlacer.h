#pragma once

#include "platform/CancellationSource.h"
#include "platform/Wakeups.h"
#include "workspace/WindowPlacer.h"

#include <QObject>
#include <QProcessEnvironment>
#include <functional>
#include <memory>

class Clock;
class ProcRunningApplications;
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
    // The process of an X11 window, where the tree does not say (i3).
    using X11Processes = std::function<qint64(quint32 window)>;

    // None where neither SWAYSOCK nor I3SOCK is set.
    static std::unique_ptr<SwayWindowPlacer>
    open(ProcRunningApplications& running, Clock& clock,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
         X11Processes x11Processes = {});
    SwayWindowPlacer(std::unique_ptr<SwayIpcConnection> connection,
                     ProcRunningApplications& running, Clock& clock, X11Processes x11Processes);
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
    qint64 processOf(qint64 pid, quint32 x11Window) const;
    void windowChanged(const QString& change);

    std::unique_ptr<SwayIpcConnection> m_connection;
    ProcRunningApplications& m_running;
    Clock& m_clock;
    X11Processes m_x11Processes;
    int m_following = 0;    // placings started and not yet ended
    quint64 m_appeared = 0; // windows announced so far
    Wakeups m_windowAppeared;
    Wakeups m_lastPlacingEnded;
    CancellationSource m_stop;
};
