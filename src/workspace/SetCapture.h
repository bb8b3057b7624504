#pragma once

#include "OpenWindow.h"
#include "model/AppInfo.h"
#include "model/SetArrangement.h"

#include <QList>
#include <QStringList>

// A set made of the windows open now: the installed application of each
// window, once, in the order of their workspaces and then left to right,
// each placed as its first window is. Windows no installed entry claims are
// skipped, by title.
struct SetCapture {
    QStringList applications;
    SetArrangement arrangement;
    QStringList skippedTitles;

    static SetCapture of(QList<OpenWindow> windows, const QList<AppInfo>& installed);
};
