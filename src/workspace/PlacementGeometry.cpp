/*
 * Turns a window's frame into a placement that can be stored, and a placement back into a frame
 * for the monitors present now. Rectangles are stored relative to the work area of their monitor,
 * so they follow it when it moves in the layout or its panels change. Both directions choose a
 * monitor through nearestMonitor(), and -1 from it means that there are no monitors.
 */
#include "PlacementGeometry.h"

#include <algorithm>
#include <limits>

namespace PlacementGeometry {

namespace {

// How far a frame may be from a half of the work area and still count as it:
// window managers leave room for borders and round to size increments.
constexpr int halfTolerance = 16;

// The distance is 0 along an axis where the point lies within the area. With x from 0 to 1919, a
// point at x = 2019 and a y inside gives 100 * 100 = 10000. The squares are taken in 64 bits,
// since 50000 squared no longer fits an int.
qint64 squaredDistance(const QRect& area, QPoint point) {
    const qint64 dx = point.x() < area.left()    ? area.left() - point.x()
                      : point.x() > area.right() ? point.x() - area.right()
                                                 : 0;
    const qint64 dy = point.y() < area.top()      ? area.top() - point.y()
                      : point.y() > area.bottom() ? point.y() - area.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

QRect leftHalf(const QRect& area) {
    return QRect(area.x(), area.y(), area.width() / 2, area.height());
}

// Takes the odd pixel: a width of 1921 gives a left half of 960 and a right half of 961 that
// starts where the left one ends.
QRect rightHalf(const QRect& area) {
    const int left = area.width() / 2;
    return QRect(area.x() + left, area.y(), area.width() - left, area.height());
}

// Compares edges, not sizes, so each edge has the full tolerance: for a half that ends at 959, a
// frame ending at 975 still counts and one ending at 976 does not.
bool near(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= halfTolerance &&
           std::abs(a.top() - b.top()) <= halfTolerance &&
           std::abs(a.right() - b.right()) <= halfTolerance &&
           std::abs(a.bottom() - b.bottom()) <= halfTolerance;
}

} // namespace

// A monitor that contains the point wins at once, even if the point is under a panel. Otherwise
// the nearest work area wins, and the first listed on a tie.
qsizetype nearestMonitor(const QList<MonitorArea>& monitors, QPoint point) {
    qsizetype best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        if (monitors[i].geometry.contains(point))
            return i;
        const qint64 distance = squaredDistance(monitors[i].workArea, point);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Falls back to the first monitor when none is marked primary; -1 only for an empty list.
qsizetype primaryMonitor(const QList<MonitorArea>& monitors) {
    const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                      [](const MonitorArea& monitor) { return monitor.primary; });
    if (primary != monitors.end())
        return primary - monitors.begin();
    return monitors.isEmpty() ? -1 : 0;
}

QRect clamped(QRect frame, const QRect& area) {
    // The size is cut first: std::clamp needs its lower bound not to exceed the upper one, which
    // holds only once the frame fits.
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    // right() is the last pixel inside, hence the + 1. With an area from 0 to 1919, a frame 800
    // wide at 1500 moves to 1919 - 800 + 1 = 1120.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

// None means that there is no frame to set. `current` matters only for the halves, which go to the
// monitor the window is on now.
std::optional<QRect> frameFor(const AppPlacement& placement, const QList<MonitorArea>& monitors,
                              const QRect& current) {
    switch (placement.place) {
    case AppPlacement::Place::none:
    case AppPlacement::Place::maximised:
        return std::nullopt;
    case AppPlacement::Place::leftHalf:
    case AppPlacement::Place::rightHalf: {
        const qsizetype on = nearestMonitor(monitors, current.center());
        if (on < 0)
            return std::nullopt;
        const QRect& area = monitors[on].workArea;
        return placement.place == AppPlacement::Place::leftHalf ? leftHalf(area) : rightHalf(area);
    }
    case AppPlacement::Place::rect:
        break;
    }
    const auto named =
        std::find_if(monitors.begin(), monitors.end(), [&placement](const MonitorArea& monitor) {
            return monitor.name == placement.monitor;
        });
    // A placement without a monitor name must not match a monitor whose name is empty as well.
    if (!placement.monitor.isEmpty() && named != monitors.end())
        return clamped(placement.rect.translated(named->workArea.topLeft()), named->workArea);
    const qsizetype primary = primaryMonitor(monitors);
    if (primary < 0)
        return std::nullopt;
    // The monitor is not there: the offset is applied to the primary one instead. The result may
    // reach past it, so the frame is fitted into whichever monitor is nearest to its centre.
    const QRect onPrimary = placement.rect.translated(monitors[primary].workArea.topLeft());
    const qsizetype nearest = nearestMonitor(monitors, onPrimary.center());
    return clamped(onPrimary, monitors[nearest].workArea);
}

// Without monitors the placement stays as constructed. A half is stored without rectangle or
// monitor, so frameFor() chooses the monitor anew.
AppPlacement placementOf(const QRect& frame, const QList<MonitorArea>& monitors) {
    AppPlacement placement;
    const qsizetype on = nearestMonitor(monitors, frame.center());
    if (on < 0)
        return placement;
    const MonitorArea& monitor = monitors[on];
    if (near(frame, leftHalf(monitor.workArea))) {
        placement.place = AppPlacement::Place::leftHalf;
    } else if (near(frame, rightHalf(monitor.workArea))) {
        placement.place = AppPlacement::Place::rightHalf;
    } else {
        placement.place = AppPlacement::Place::rect;
        // Undone by translated() in frameFor(): with a work area at (1920, 32), a frame at (2020,
        // 82) is stored at (100, 50).
        placement.rect = frame.translated(-monitor.workArea.topLeft());
        placement.monitor = monitor.name;
    }
    return placement;
}

} // namespace PlacementGeometry
