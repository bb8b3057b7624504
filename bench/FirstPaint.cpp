/*
 * Watches a widget's events and posts a callback at its first paint.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QWidget>

FirstPaint::FirstPaint(QWidget* widget, std::function<void()> then) : m_then(std::move(then)) {
    widget->installEventFilter(this);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && m_then) {
        watched->removeEventFilter(this);
        auto then = std::move(m_then);
        m_then = nullptr;
        // A filter runs before the widget handles the event; queued, the callback comes after the
        // paint.
        QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
    }
    return false;
}
