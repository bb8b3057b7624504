#pragma once

#include <QWidget>

// "Finding your apps..." over the whole window while the catalogue is scanned.
// It covers its parent and takes its clicks.
class LoadingOverlay : public QWidget {
    Q_OBJECT

public:
    explicit LoadingOverlay(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
