/*
 * Animates tiles over the grid's content, with one entry in m_flights for each identifier in
 * flight. launch() hides the real tile in the destination and starts an animation; each of its
 * ticks repaints the overlay, and paintEvent() works out every rectangle afresh from the
 * animation's value. land() undoes all of this, whether the animation finished or a new launch
 * replaces it. The overlay is visible only while something flies.
 */
#include "TileFlight.h"

#include "AppGridView.h"
#include "AppTileDelegate.h"
#include "state/AppCatalogModel.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// Progress may exceed 1 because the spring overshoots: from 0 to 200, a progress of 1.01 gives
// 202, two pixels past the target.
QRect between(const QRect& from, const QRect& to, qreal progress) {
    const auto at = [progress](int a, int b) { return qRound(a + (b - a) * progress); };
    return {at(from.x(), to.x()), at(from.y(), to.y()), at(from.width(), to.width()),
            at(from.height(), to.height())};
}
} // namespace

TileFlight::TileFlight(QWidget* content) : QWidget(content) {
    // The overlay covers the whole content, so clicks have to pass through to the tiles beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(content->rect());
    content->installEventFilter(this);
    hide();
}

QEasingCurve TileFlight::spring() {
    QEasingCurve curve(QEasingCurve::OutBack);
    // Out-back peaks 4s³/27(s+1)² past its target: 1 % for s = 0.55.
    curve.setOvershoot(0.55);
    return curve;
}

void TileFlight::launch(const QString& bundleId, const QRect& from, AppGridView* destination) {
    // Ends a flight this tile may still be on, so one identifier never has two animations. This
    // happens even if the destination turns out to lack the tile.
    land(bundleId);
    QAbstractItemModel* model = destination->model();
    const QModelIndexList found = model->match(model->index(0, 0), AppCatalogModel::BundleIdRole,
                                               bundleId, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return;

    // A persistent index follows its row when others are inserted or removed during the flight.
    Flight flight{from, destination, QPersistentModelIndex(found.first())};
    flight.animation = new QVariantAnimation(this);
    flight.animation->setStartValue(0.0);
    flight.animation->setEndValue(1.0);
    flight.animation->setDuration(milliseconds);
    flight.animation->setEasingCurve(spring());
    connect(flight.animation, &QVariantAnimation::valueChanged, this,
            qOverload<>(&QWidget::update));
    connect(flight.animation, &QVariantAnimation::finished, this,
            [this, bundleId] { land(bundleId); });
    // From here to land() the destination leaves the cell empty; the two calls must stay paired or
    // the tile would remain missing.
    destination->tileDelegate()->setInFlight(bundleId, true);
    destination->viewport()->update();
    m_flights.insert(bundleId, flight);
    setGeometry(parentWidget()->rect());
    raise();
    show();
    flight.animation->start();
}

QRect TileFlight::rectOf(const Flight& flight) const {
    if (!flight.destination || !flight.index.isValid())
        return flight.from;
    // Asked for anew each time, so the flight still ends on the cell if the layout shifts
    // meanwhile.
    const QRect to = flight.destination->tileRect(flight.index, parentWidget());
    return between(flight.from, to, flight.animation->currentValue().toReal());
}

QRect TileFlight::currentRect(const QString& bundleId) const {
    const auto found = m_flights.constFind(bundleId);
    return found == m_flights.constEnd() ? QRect() : rectOf(*found);
}

void TileFlight::land(const QString& bundleId) {
    const auto found = m_flights.find(bundleId);
    if (found == m_flights.end())
        return;
    // Copied before the erase, which would invalidate a reference into the hash.
    const Flight flight = *found;
    m_flights.erase(found);
    flight.animation->stop();
    // Deferred, because land() can be running inside this animation's own finished signal.
    flight.animation->deleteLater();
    if (flight.destination) {
        flight.destination->tileDelegate()->setInFlight(bundleId, false);
        flight.destination->viewport()->update();
    }
    if (m_flights.isEmpty())
        hide();
    update();
}

void TileFlight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Flight& flight : std::as_const(m_flights)) {
        if (flight.destination && flight.index.isValid())
            flight.destination->paintTile(&painter, flight.index, rectOf(flight));
    }
}

bool TileFlight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed; the content still receives it.
    return QWidget::eventFilter(watched, event);
}
