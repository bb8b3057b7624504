#pragma once

#include "platform/CancellationSource.h"
#include "workspace/WindowPlacer.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QSet>
#include <memory>

class Clock;
class WindowOwners;
class X11Desktop;
class X11Windows;
class XcbConnection;

// Places windows in an X11 session with any EWMH window manager: the
// desktop with _NET_WM_DESKTOP, maximised through _NET_WM_STATE, a place
// with _NET_MOVERESIZE_WINDOW, in the work area of the RandR monitor. A
// window is the application's when its _NET_WM_PID is one of the processes
// the firm signs tie to it, or a child of one; never by its class or name,
// which another program may share.
class X11WindowPlacer final : public QObject, public WindowPlacer {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds lookEvery{200};

    // None outside an X11 session or without a display.
    static std::unique_ptr<X11WindowPlacer>
    open(WindowOwners& running, Clock& clock,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    X11WindowPlacer(std::unique_ptr<XcbConnection> connection, WindowOwners& running, Clock& clock);
    ~X11WindowPlacer() override;

    void place(QString bundleId, AppPlacement placement) override;
    QCoro::Task<> settled() override;
    QCoro::Task<std::optional<AppPlacement>> currentPlacement(QString bundleId) override;
    QCoro::Task<QList<OpenWindow>> openWindows(bool allWorkspaces) override;
    // A window's placement as the window manager shows it now.
    std::optional<AppPlacement> placementOf(quint32 window);
    void showWorkspace(int number) override;
    QCoro::Task<QStringList> workspaceNames() override;
    QCoro::Task<QList<MonitorArea>> monitors() override;

    // Moves one window to the placement now.
    void apply(quint32 window, const AppPlacement& placement);
    X11Desktop& desktop() { return *m_desktop; }
    X11Windows& windows() { return *m_windows; }

private:
    QCoro::Task<> follow(QString bundleId, AppPlacement placement);

    std::unique_ptr<XcbConnection> m_connection;
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<X11Windows> m_windows;
    WindowOwners& m_running;
    Clock& m_clock;
    int m_following = 0; // placings started and not yet ended
    CancellationSource m_stop;
};
