/*
 * Checks the flight of an application's tile between the available and the selected section of the
 * new-set sheet. A test toggles one tile by mouse or keyboard, then looks at three things: the
 * section that now holds the tile, the flight that shows it moving, and the delegate whose cell
 * waits for it. The change of section is checked directly after the input, while progress and
 * landing are waited for through the event loop.
 */
#include "WindowTest.h"
#include "state/AppCatalogModel.h"
#include "ui/picker/AppGrid.h"
#include "ui/picker/AppGridView.h"
#include "ui/picker/AppTileDelegate.h"
#include "ui/picker/NewSetDialog.h"
#include "ui/picker/TileFlight.h"

#include <QProxyStyle>
#include <QScrollArea>

namespace {
const QString mail = QStringLiteral("org.example.Mail");

// The desktop's "reduce motion": the style animates nothing.
class StillStyle : public QProxyStyle {
public:
    StillStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    // Both hints are answered with 0, so it does not matter which one the animating code asks for.
    // Everything else stays as Fusion has it.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Widget_Animate || hint == SH_Widget_Animation_Duration)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

class TestTileFlight : public WindowTest {
    Q_OBJECT

    StillStyle m_still; // outlives every window that uses it: cleanup() closes them

    NewSetDialog* openSheet() {
        f->open();
        f->window->openNewSetSheet();
        return f->shownNewSetSheet();
    }
    // Both sections and the flight are measured against this one widget, so their rectangles can
    // be compared.
    static QWidget* content(AppGrid* grid) { return grid->scrollArea()->widget(); }

private Q_SLOTS:
    void theSpringGoesOnePercentPastItsTarget() {
        const QEasingCurve spring = TileFlight::spring();
        QCOMPARE(spring.valueForProgress(0.0), 0.0);
        QCOMPARE(spring.valueForProgress(1.0), 1.0);
        qreal peak = 0.0;
        // Samples the curve from 0.01 to 0.99. A peak of 1.01 passes; a curve that never exceeds
        // 1.0 fails, and so does one that reaches 1.03.
        for (int step = 1; step < 100; ++step)
            peak = qMax(peak, spring.valueForProgress(step / 100.0));
        QVERIFY2(peak > 1.005 && peak < 1.02, qPrintable(QString::number(peak)));
    }

    void aToggledTileFliesToItsCellInTheOtherSection() {
        NewSetDialog* sheet = openSheet();
        AppGrid* grid = sheet->grid();
        AppGridView* available = grid->availableView();
        // Measured before the click, while the tile still has a cell in this section.
        const QRect from =
            available->tileRect(WindowFixture::tileOf(available, mail), content(grid));
        WindowFixture::clickIndex(available, WindowFixture::tileOf(available, mail));

        AppGridView* selected = grid->selectedView();
        QVERIFY(
            WindowFixture::tileOf(selected, mail).isValid()); // the choice itself is made at once
        QVERIFY(grid->flight()->isFlying(mail));
        QVERIFY(grid->flight()->isVisible());
        QVERIFY(selected->tileDelegate()->isInFlight(mail)); // its cell waits for it
        QVERIFY(!available->tileDelegate()->isInFlight(mail));

        // Somewhere on the way: past the start, not yet at the cell.
        const QRect to = selected->tileRect(WindowFixture::tileOf(selected, mail), content(grid));
        // If both cells were in one place, the wait below for a position that differs from each
        // would prove nothing.
        QVERIFY(from != to);
        QTRY_VERIFY(grid->flight()->currentRect(mail).topLeft() != from.topLeft() &&
                    grid->flight()->currentRect(mail).topLeft() != to.topLeft());
        const QRect way = grid->flight()->currentRect(mail);
        // The two pixels leave room for the spring's overshoot: from y 300 to y 100, one percent
        // past the target is y 98, just inside the limit.
        QVERIFY2(
            way.y() >= qMin(from.y(), to.y()) - 2 && way.y() <= qMax(from.y(), to.y()) + 2,
            qPrintable(
                QStringLiteral("%1 between %2 and %3").arg(way.y()).arg(from.y()).arg(to.y())));

        // Landing ends all three together: the flight forgets the tile, the cell shows it again
        // and the flight hides.
        QTRY_VERIFY(!grid->flight()->isFlying(mail));
        QVERIFY(!selected->tileDelegate()->isInFlight(mail));
        QVERIFY(grid->flight()->isHidden());
    }

    void aTileToggledBackInFlightTurnsWhereItIs() {
        NewSetDialog* sheet = openSheet();
        AppGrid* grid = sheet->grid();
        const QRect from = grid->availableView()->tileRect(
            WindowFixture::tileOf(grid->availableView(), mail), content(grid));
        WindowFixture::clickIndex(grid->availableView(),
                                  WindowFixture::tileOf(grid->availableView(), mail));
        // Waits until the tile has left its first cell, so that the turn happens on the way.
        QTRY_VERIFY(grid->flight()->currentRect(mail).topLeft() != from.topLeft());
        // Space on the selected section's current tile, the one in flight.
        AppGridView* selected = grid->selectedView();
        // Space acts on the current tile, which therefore has to be set first.
        selected->setCurrentIndex(WindowFixture::tileOf(selected, mail));
        // Read directly before the key, so little movement can come between the two readings. The
        // limit below is on x and y together: 10 across and 5 down make 15 and pass, while a jump
        // to a distant cell does not.
        const QRect there = grid->flight()->currentRect(mail);
        QTest::keyClick(selected, Qt::Key_Space);
        QVERIFY(WindowFixture::tileOf(grid->availableView(), mail).isValid());
        QVERIFY(grid->flight()->isFlying(mail));
        // The waiting cell changes sides with the direction: the available section now holds the
        // tile back, and the selected one no longer does.
        QVERIFY(grid->availableView()->tileDelegate()->isInFlight(mail));
        QVERIFY(!selected->tileDelegate()->isInFlight(mail));
        // It leaves from where it was drawn, not from a cell.
        QVERIFY((grid->flight()->currentRect(mail).topLeft() - there.topLeft()).manhattanLength() <
                24);
        QTRY_VERIFY(!grid->flight()->isFlying(mail));
    }

    void withoutMotionTheTileMovesAtOnce() {
        NewSetDialog* sheet = openSheet();
        AppGrid* grid = sheet->grid();
        // Set on both sections before the click. setStyle() does not take ownership, which is why
        // the style is a member of the test.
        grid->availableView()->setStyle(&m_still);
        grid->selectedView()->setStyle(&m_still);
        WindowFixture::clickIndex(grid->availableView(),
                                  WindowFixture::tileOf(grid->availableView(), mail));
        // No waiting here: the tile must be in its new cell, with no flight under way, as soon as
        // the click returns.
        QVERIFY(WindowFixture::tileOf(grid->selectedView(), mail).isValid());
        QVERIFY(!grid->flight()->isFlying(mail));
        QVERIFY(!grid->selectedView()->tileDelegate()->isInFlight(mail));
        QVERIFY(grid->flight()->isHidden());
    }
};

QTEST_MAIN(TestTileFlight)
#include "tst_tileflight.moc"
