#pragma once

#include <QRect>
#include <QString>

// One monitor of the desktop: where it is, and the part of it that windows
// may cover (without panels and docks).
struct MonitorArea {
    QString name; // the output's name, such as "HDMI-1"
    QRect geometry;
    QRect workArea;
    bool primary = false;

    friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};
