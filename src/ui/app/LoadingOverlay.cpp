/*
 * Lays a spinner and a centred text over the parent widget, on a 90% opaque fill of the window
 * colour. It adds itself to no layout, so it follows the parent's size through an event filter.
 */
#include "LoadingOverlay.h"

#include "ui/controls/BusyIndicator.h"
#include "ui/controls/UiStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

LoadingOverlay::LoadingOverlay(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto* spinner = new BusyIndicator(32, this);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* text = new QLabel(tr("Finding your apps..."), this);
    text->setAlignment(Qt::AlignCenter);
    QPalette secondary = text->palette();
    secondary.setColor(QPalette::WindowText, UiStyle::secondary(palette()));
    text->setPalette(secondary);
    layout->addWidget(text);
    layout->addStretch(1);
    setAccessibleName(text->text());
    // The parent must not be null. The filter sees later resizes only, so the present size is
    // taken once by hand.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}

bool LoadingOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Only observed, not consumed: the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), UiStyle::withAlpha(palette().color(QPalette::Window), 0.9));
}
