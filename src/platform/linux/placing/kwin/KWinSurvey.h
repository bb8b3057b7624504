#pragma once

#include "model/AppPlacement.h"
#include "workspace/MonitorArea.h"

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

// What KWin's survey script reported: its screens, its desktops and its
// normal windows; and what moving one of those windows to a placement asks
// of KWin.
struct KWinSurvey {
    struct Window {
        QString id; // KWin's internalId
        qint64 pid = 0;
        QString title;
        QString desktopFile; // the entry KWin ties the window to
        QString windowClass;
        QString instance;
        int desktop = 0; // numbered from 1; 0: on all desktops
        QRect frame;
    };

    QList<MonitorArea> screens;
    int desktops = 0;
    int currentDesktop = 0;
    QList<Window> windows;

    // None when the payload is not a survey.
    static std::optional<KWinSurvey> of(const QString& payload);
    AppPlacement placementOf(const Window& window) const;
    // The entry of the apply script's "moves" for the window; empty when the
    // placement asks nothing of it.
    QJsonObject move(const Window& window, const AppPlacement& placement) const;
};
