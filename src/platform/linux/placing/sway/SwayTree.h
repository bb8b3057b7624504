#pragma once

#include "workspace/MonitorArea.h"

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>

// What sway's or i3's layout tree (GET_TREE) says about the windows, the
// workspaces and the outputs, read once.
struct SwayTree {
    struct Workspace {
        QString name;
        int number = -1; // -1: a workspace named without a number
        QString output;
        QRect area; // the output's part that windows may cover
    };
    struct Window {
        qint64 id = 0;         // the container's con_id
        qint64 pid = 0;        // sway: the client's process; i3 leaves it out
        quint32 x11Window = 0; // i3, or an Xwayland window of sway
        QString appId;         // a native Wayland window's app_id
        QString windowClass;   // an X11 window's WM_CLASS
        QString instance;
        QString title;
        QString workspace; // its name
        QRect rect;        // its frame, in the layout's coordinates
        bool floating = false;
        bool fullscreen = false;
    };

    QList<MonitorArea> outputs; // each with the area of its visible workspace
    QList<Workspace> workspaces;
    QList<Window> windows;    // in the tree's order
    QString currentWorkspace; // where the focus is

    static SwayTree of(const QJsonObject& root);
    const Workspace* workspace(const QString& name) const;
    const Workspace* workspaceNumbered(int number) const;
};
