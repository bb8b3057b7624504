/*
 * Checks the arithmetic that turns a stored placement into a window frame and a frame back into a
 * placement. The tests share one layout of two monitors, which has a panel and a vertical offset
 * so that mixing up full geometry and work area, or the two origins, changes the numbers. Stored
 * rects are relative to a work area, while frames are in desktop coordinates. The functions under
 * test get the monitors as an argument and need no real screen.
 */
#include "workspace/PlacementGeometry.h"

#include <QTest>

namespace {

// Two monitors side by side: a 1920x1080 primary with a 32 px panel at the
// top, and a 1280x1024 one to its right, its top 100 px lower.
const QList<MonitorArea> twoMonitors{
    {QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048), true},
    {QStringLiteral("HDMI-1"), QRect(1920, 100, 1280, 1024), QRect(1920, 100, 1280, 1024), false},
};

// Builds a placement with the other fields at their defaults. An empty monitor means that none is
// named.
AppPlacement placed(AppPlacement::Place place, QRect rect = {}, QString monitor = {}) {
    AppPlacement placement;
    placement.place = place;
    placement.rect = rect;
    placement.monitor = std::move(monitor);
    return placement;
}

} // namespace

class TestPlacementGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nearestMonitor_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("monitor");
        QTest::newRow("inside the primary") << QPoint(100, 100) << 0;
        QTest::newRow("inside the second") << QPoint(2000, 500) << 1;
        QTest::newRow("far left") << QPoint(-5000, 500) << 0;
        QTest::newRow("right of everything") << QPoint(9000, 600) << 1;
        // The second monitor reaches lower, to 1124 against 1080, but starts 1020 px to the right
        // of this point. Both directions count, so the primary is nearer.
        QTest::newRow("below the primary") << QPoint(900, 3000) << 0;
        QTest::newRow("above the second, nearer to it") << QPoint(2500, 50) << 1;
    }
    void nearestMonitor() {
        QFETCH(QPoint, point);
        QFETCH(int, monitor);
        QCOMPARE(PlacementGeometry::nearestMonitor(twoMonitors, point), qsizetype(monitor));
        // With no monitors there is no index to give, so the answer is -1, which callers must
        // check before using it.
        QCOMPARE(PlacementGeometry::nearestMonitor({}, point), qsizetype(-1));
    }

    void clamped_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside stays") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("under the panel moves down")
            << QRect(100, 0, 800, 600) << QRect(100, 32, 800, 600);
        // The frame would end at 1500 + 800 = 2300, past 1920, so it moves to 1920 - 800 = 1120
        // and keeps its size.
        QTest::newRow("past the right edge moves left")
            << QRect(1500, 100, 800, 600) << QRect(1120, 100, 800, 600);
        QTest::newRow("too large shrinks to the area")
            << QRect(-100, -100, 4000, 3000) << QRect(0, 32, 1920, 1048);
        // Each axis is handled by itself: the width shrinks from 2500 to 1920 and x becomes 0,
        // while y and height already fit and stay.
        QTest::newRow("too wide shrinks and keeps its height")
            << QRect(10, 500, 2500, 400) << QRect(0, 500, 1920, 400);
    }
    void clamped() {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(PlacementGeometry::clamped(frame, QRect(0, 32, 1920, 1048)), expected);
    }

    void frameFor_data() {
        QTest::addColumn<AppPlacement>("placement");
        // Where the window is now. It decides the monitor for the halves, but not for a rect,
        // which falls back to the primary.
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QList<MonitorArea>>("monitors");
        QTest::addColumn<QRect>("expected"); // null: no frame
        const QRect onPrimary(200, 200, 400, 300);
        const QRect onSecond(2000, 300, 400, 300);
        QTest::newRow("none") << placed(AppPlacement::Place::none) << onPrimary << twoMonitors
                              << QRect();
        QTest::newRow("maximised is the window manager's")
            << placed(AppPlacement::Place::maximised) << onPrimary << twoMonitors << QRect();
        QTest::newRow("left half of the primary's work area")
            << placed(AppPlacement::Place::leftHalf) << onPrimary << twoMonitors
            << QRect(0, 32, 960, 1048);
        // The work area starts at 1920 and is 1280 wide, so the right half starts at 1920 + 640 =
        // 2560.
        QTest::newRow("right half of the monitor the window is on")
            << placed(AppPlacement::Place::rightHalf) << onSecond << twoMonitors
            << QRect(2560, 100, 640, 1024);
        QTest::newRow("rect on its monitor")
            << placed(AppPlacement::Place::rect, QRect(10, 20, 800, 600), "HDMI-1") << onPrimary
            << twoMonitors << QRect(1930, 120, 800, 600);
        // The window is on the second monitor, yet the primary is used. Its work area starts at y
        // 32, so 20 becomes 52.
        QTest::newRow("rect without a monitor is on the primary")
            << placed(AppPlacement::Place::rect, QRect(10, 20, 800, 600)) << onSecond << twoMonitors
            << QRect(10, 52, 800, 600);
        // The monitor is now 1024x768 at (1920, 0). The stored rect would start at (2920, 500) and
        // run over both far edges, so it moves back to 2944 - 800 = 2144 and 768 - 600 = 168.
        QTest::newRow("rect clamped to a smaller resolution")
            << placed(AppPlacement::Place::rect, QRect(1000, 500, 800, 600), "HDMI-1") << onPrimary
            << QList<MonitorArea>{twoMonitors[0],
                                  {"HDMI-1", QRect(1920, 0, 1024, 768), QRect(1920, 0, 1024, 768)}}
            << QRect(2144, 168, 800, 600);
        // Offset from the primary's work area the rect starts at (1500, 732), then clamping brings
        // it to (1120, 480).
        QTest::newRow("rect of a missing monitor goes to the primary, clamped")
            << placed(AppPlacement::Place::rect, QRect(1500, 700, 800, 600), "DP-3") << onSecond
            << twoMonitors << QRect(1120, 480, 800, 600);
        // The offset again starts from the primary's work area, giving (2200, 332). That lies on
        // the second monitor, so the frame is kept there and not pulled back to the primary.
        QTest::newRow("rect of a missing monitor past the primary lands on the nearest")
            << placed(AppPlacement::Place::rect, QRect(2200, 300, 600, 400), "DP-3") << onPrimary
            << twoMonitors << QRect(2200, 332, 600, 400);
        QTest::newRow("no monitors") << placed(AppPlacement::Place::leftHalf) << onPrimary
                                     << QList<MonitorArea>{} << QRect();
    }
    void frameFor() {
        QFETCH(AppPlacement, placement);
        QFETCH(QRect, current);
        QFETCH(QList<MonitorArea>, monitors);
        QFETCH(QRect, expected);
        const std::optional<QRect> frame =
            PlacementGeometry::frameFor(placement, monitors, current);
        // A null rect stands for "no frame", so rows without a result need no column of their own.
        QCOMPARE(frame.value_or(QRect()), expected);
    }

    void placementOfAFrame_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<AppPlacement>("expected");
        // The exact half is (0, 32, 960, 1048). This frame misses its edges by 2 px, and by 6 px
        // at the bottom, and must still be recognised as a half.
        QTest::newRow("left half, decorations aside")
            << QRect(2, 34, 956, 1040) << placed(AppPlacement::Place::leftHalf);
        QTest::newRow("right half of the second monitor")
            << QRect(2560, 100, 640, 1024) << placed(AppPlacement::Place::rightHalf);
        QTest::newRow("a rect is kept relative to its monitor's work area")
            << QRect(2020, 300, 500, 400)
            << placed(AppPlacement::Place::rect, QRect(100, 200, 500, 400), "HDMI-1");
        // The negative x is stored as it is; only y changes, from 100 to 100 - 32 = 68.
        QTest::newRow("a window partly off screen belongs to the nearest")
            << QRect(-300, 100, 500, 400)
            << placed(AppPlacement::Place::rect, QRect(-300, 68, 500, 400), "DP-1");
    }
    void placementOfAFrame() {
        QFETCH(QRect, frame);
        QFETCH(AppPlacement, expected);
        QCOMPARE(PlacementGeometry::placementOf(frame, twoMonitors), expected);
        // Placing it again gives the frame back, where it fits.
        if (expected.place == AppPlacement::Place::rect && frame.left() >= 0)
            QCOMPARE(PlacementGeometry::frameFor(expected, twoMonitors, frame), frame);
    }
};

QTEST_GUILESS_MAIN(TestPlacementGeometry)
#include "tst_placementgeometry.moc"
