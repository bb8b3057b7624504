#pragma once

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

class AppIconCache;
class QAbstractItemView;
class QVariantAnimation;

// Paints one application tile per item of a picker's grid: icon, selection
// checkmark, name and bundle identifier, and the tile colours, with the hover
// wash fading in and out over 0.2 s.
class AppTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Colours {
        QColor background;
        QColor border;
    };
    static constexpr int iconSize = 48;

    AppTileDelegate(AppIconCache& icons, bool selectedSection, QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Paints the tile wherever option.rect says, in flight or not.
    void paintTile(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    // A tile in flight to this section leaves its cell empty until it lands.
    void setInFlight(const QString& bundleId, bool inFlight);
    bool isInFlight(const QString& bundleId) const { return m_inFlight.contains(bundleId); }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        return false;
    }

    // The pointer is over the tile of this application (empty: over none).
    void setHovered(const QString& bundleId);
    double hoverProgress(const QString& bundleId) const { return m_hover.value(bundleId, 0.0); }
    static int tileHeight(const QFont& font);

    // The colour rules: selected, then highlighted, then hovered (scaled by how
    // far the hover fade has come), else clear.
    static Colours colours(const QPalette& palette, bool selected, bool highlighted, double hover);

private:
    void animate(const QString& bundleId, double target);

    AppIconCache& m_icons;
    bool m_selectedSection;
    QAbstractItemView* m_view;
    QString m_hovered;
    QHash<QString, double> m_hover;
    QHash<QString, QVariantAnimation*> m_fades;
    QSet<QString> m_inFlight;
};
