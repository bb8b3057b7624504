/*
 * Declares a square spinner of fixed size that starts and stops its own animation as it is shown
 * and hidden.
 */
#pragma once

#include <QWidget>

class QVariantAnimation;

// A rotating arc: the progress spinner.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    int m_angle = 0;
    // Owned by this widget as its QObject parent.
    QVariantAnimation* m_spin;
};
