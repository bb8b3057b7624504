#pragma once

#include "OpenWindow.h"
#include "model/AppInfo.h"
#include "model/SetArrangement.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

class WindowPlacer;
class WorkspaceHelper;

// A set made of the windows open now: the installed application of each
// window, once, in the order of their workspaces and then left to right,
// each placed as its first window is. Windows no installed entry claims are
// skipped, by title. Where the session shows no windows, the installed
// applications that firm signs show running, without places.
struct SetCapture {
    QStringList applications;
    SetArrangement arrangement;
    QStringList skippedTitles;
    bool placesKnown = true; // false: taken from the running processes, not from windows

    // What the command line and the window both capture: the windows the
    // placer lists (on the current workspace or on all), else the running
    // applications the workspace finds; nothing without either.
    static QCoro::Task<SetCapture> take(WindowPlacer* placer, WorkspaceHelper* workspace,
                                        QList<AppInfo> installed, bool allWorkspaces);
    static SetCapture of(QList<OpenWindow> windows, const QList<AppInfo>& installed);
};
