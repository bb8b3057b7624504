#pragma once

#include "MonitorArea.h"
#include "model/AppPlacement.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

// Where a placement puts a window among the monitors there are now, and what
// a window's frame is as a placement. Pure functions over given rectangles.
namespace PlacementGeometry {

// The monitor containing `point`, else the one whose work area is nearest to
// it; the first listed of equals. -1 when there is no monitor.
qsizetype nearestMonitor(const QList<MonitorArea>& monitors, QPoint point);
// The primary monitor, else the first; -1 when there is none.
qsizetype primaryMonitor(const QList<MonitorArea>& monitors);
// `frame` shrunk to fit `area` where it is larger, then moved just enough to lie inside it.
QRect clamped(QRect frame, const QRect& area);

// The frame a placement gives a window whose frame is `current` now: the
// halves of the work area of the monitor the window is on, or the rectangle
// on its monitor (a monitor that is gone: the rectangle taken on the primary
// monitor, then on the monitor nearest to it), clamped to that work area.
// None where the placement sets no frame (none, maximised) or there is no monitor.
std::optional<QRect> frameFor(const AppPlacement& placement, const QList<MonitorArea>& monitors,
                              const QRect& current);

// `frame` as a placement: relative to the work area of the monitor nearest to
// its centre, or one of that work area's halves where it covers one (within a
// few pixels, as window decorations leave them).
AppPlacement placementOf(const QRect& frame, const QList<MonitorArea>& monitors);

} // namespace PlacementGeometry
