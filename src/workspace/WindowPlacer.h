#pragma once

#include "MonitorArea.h"
#include "OpenWindow.h"
#include "model/AppPlacement.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// Moves the windows of launched applications to their workspaces and places,
// where the session lets one program move another's windows.
class WindowPlacer {
public:
    // How long an application's windows are waited for.
    static constexpr std::chrono::seconds placingLimit{10};

    virtual ~WindowPlacer() = default;

    // Watches for the application's windows (only those the firm signs tie
    // to it: this program's launch, its processes and their children, its
    // systemd scope) and moves each to the placement as it appears, for up to
    // placingLimit; windows already open are moved at once. Returns at once:
    // placing never holds up the launch that asked for it.
    virtual void place(QString bundleId, AppPlacement placement) = 0;
    // Returns once no placing is under way (a command that launched a set
    // waits for it before it ends).
    virtual QCoro::Task<> settled() = 0;
    // Where the application's main window is now (its workspace, maximised,
    // a half or a rectangle of its monitor); none when no window of it is open.
    virtual QCoro::Task<std::optional<AppPlacement>> currentPlacement(QString bundleId) = 0;
    // The windows open now, on the current workspace or on all of them.
    virtual QCoro::Task<QList<OpenWindow>> openWindows(bool allWorkspaces) = 0;
    // Shows the workspace numbered from 1.
    virtual void showWorkspace(int number) = 0;
    // The desktop's workspaces numbered from 1, by name where it names them,
    // else by number.
    virtual QCoro::Task<QStringList> workspaceNames() = 0;
    virtual QCoro::Task<QList<MonitorArea>> monitors() = 0;
};
