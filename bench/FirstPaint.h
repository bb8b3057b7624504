#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Calls `then` once, just after the first paint of `widget` has been handled.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> then);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_then;
};
