#pragma once

#include <QEasingCurve>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

class AppGridView;
class QVariantAnimation;

// Carries a toggled tile from where it stood to its place in the other
// section, on a damped spring, over the grid's content: one overlay for all
// tiles in flight, painted with the destination's delegate, while the
// destination leaves the tile's own cell empty.
class TileFlight : public QWidget {
    Q_OBJECT

public:
    static constexpr int milliseconds = 300; // the spring's response

    explicit TileFlight(QWidget* content);

    // Flies the tile of `bundleId` from `from` (in the content's coordinates)
    // to its cell in `destination`; nothing when the destination lacks it.
    void launch(const QString& bundleId, const QRect& from, AppGridView* destination);
    bool isFlying(const QString& bundleId) const { return m_flights.contains(bundleId); }
    // Where the tile is drawn now, in the content's coordinates.
    QRect currentRect(const QString& bundleId) const;

    // The spring as an easing curve: out-back, overshooting by about 1 %, as
    // a damping ratio of 0.825 does.
    static QEasingCurve spring();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Flight {
        QRect from;
        QPointer<AppGridView> destination;
        QPersistentModelIndex index;
        QVariantAnimation* animation = nullptr;
    };
    QRect rectOf(const Flight& flight) const;
    void land(const QString& bundleId);

    QHash<QString, Flight> m_flights;
};
