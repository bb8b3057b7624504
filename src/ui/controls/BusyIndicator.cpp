/*
 * Draws a faint ring with a brighter arc turning on it. An endless animation sets the angle and
 * requests a repaint; it runs from show to hide, so a hidden spinner costs no timer work.
 */
#include "BusyIndicator.h"

#include "UiStyle.h"

#include <QPainter>
#include <QVariantAnimation>

BusyIndicator::BusyIndicator(int size, QWidget* parent)
    : QWidget(parent), m_size(size), m_spin(new QVariantAnimation(this)) {
    setFixedSize(size, size);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toInt();
        update();
    });
    setAccessibleName(tr("Busy"));
}

QSize BusyIndicator::sizeHint() const {
    return {m_size, m_size};
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sixteenth-inch look is not scaled below 2 pixels: size 16 gives 2, size 40 gives 4.
    const qreal pen = qMax(2.0, m_size / 10.0);
    const QRectF arc = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    painter.setPen(QPen(UiStyle::withAlpha(UiStyle::secondary(palette()), 0.3), pen));
    painter.drawEllipse(arc);
    painter.setPen(QPen(UiStyle::secondary(palette()), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts in sixteenths of a degree, counter-clockwise; the minus sign makes the 100-degree
    // arc turn clockwise.
    painter.drawArc(arc, -m_angle * 16, 100 * 16);
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_spin->start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    m_spin->stop();
    QWidget::hideEvent(event);
}
