/*
 * Draws tiles from the model's roles and keeps two pieces of state by bundle identifier: how far
 * each hover fade has come, and which tiles are in flight. The view reports the tile under the
 * pointer to setHovered(), which starts fades that write their progress and repaint the viewport;
 * paintTile() then turns the progress into colours. paint() leaves out tiles in flight, while
 * paintTile() draws them regardless. Measuring and painting share the same fonts and paddings and
 * must change together.
 */
#include "AppTileDelegate.h"

#include "state/AppCatalogModel.h"
#include "ui/controls/AppIconCache.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int padV = 12;
constexpr int padH = 8;
constexpr int stackSpacing = 12;
constexpr int textSpacing = 4;
constexpr int hoverMilliseconds = 200;

QFont nameFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(UiStyle::systemSize(12, base));
    font.setWeight(QFont::Medium);
    return font;
}

QFont idFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(UiStyle::systemSize(10, base));
    return font;
}
} // namespace

// The view is also the parent, so it deletes the delegate. It must not be null: painting and
// fading use it unchecked.
AppTileDelegate::AppTileDelegate(AppIconCache& icons, bool selectedSection, QAbstractItemView* view)
    : QStyledItemDelegate(view), m_icons(icons), m_selectedSection(selectedSection), m_view(view) {}

// Sums the parts in the order paintTile() stacks them. With text heights of 15 and 12 that is 12 +
// 48 + 12 + 15 + 4 + 12 + 12 = 115. The spacing around the tile is not included; the callers add
// it.
int AppTileDelegate::tileHeight(const QFont& font) {
    return padV + iconSize + stackSpacing + QFontMetrics(nameFont(font)).height() + textSpacing +
           QFontMetrics(idFont(font)).height() + padV;
}

QSize AppTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The whole grid cell: the tile is drawn inside it with half the spacing around.
    const auto* list = qobject_cast<const QListView*>(m_view);
    // A view that is no list, or has no grid size yet, gets the narrowest column plus spacing, 146
    // wide.
    const QSize cell = list ? list->gridSize() : QSize();
    return cell.isValid() ? cell : QSize(130 + 16, tileHeight(option.font) + 16);
}

// The first rule that applies wins, so a selected tile shows no hover wash. Hover scales the
// opacity: in a dark palette, progress 0.5 gives a background of 0.035 and a border of 0.05.
AppTileDelegate::Colours AppTileDelegate::colours(const QPalette& palette, bool selected,
                                                  bool highlighted, double hover) {
    using UiStyle::withAlpha;
    const QColor accent = UiStyle::accent(palette);
    if (selected)
        return {withAlpha(accent, 0.15), withAlpha(accent, 0.5)};
    const bool dark = UiStyle::isDark(palette);
    const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    if (highlighted)
        return {withAlpha(ink, dark ? 0.10 : 0.07), withAlpha(ink, 0.20)};
    if (hover > 0)
        return {withAlpha(ink, (dark ? 0.07 : 0.04) * hover), withAlpha(ink, 0.10 * hover)};
    return {Qt::transparent, Qt::transparent};
}

// Only records the state and asks for no repaint, so the caller has to update the view for the
// cell to empty or fill.
void AppTileDelegate::setInFlight(const QString& bundleId, bool inFlight) {
    if (inFlight)
        m_inFlight.insert(bundleId);
    else
        m_inFlight.remove(bundleId);
}

void AppTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The emptiness test comes first, so the identifier is not fetched for every tile while
    // nothing is flying.
    if (!m_inFlight.isEmpty() && isInFlight(index.data(AppCatalogModel::BundleIdRole).toString()))
        return;
    paintTile(painter, option, index);
}

void AppTileDelegate::paintTile(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QString bundleId = index.data(AppCatalogModel::BundleIdRole).toString();
    const QString name = index.data(Qt::DisplayRole).toString();
    const QPalette& palette = option.palette;
    // The grid's cell holds the tile with half the spacing on every side.
    const QRect tile = option.rect.adjusted(8, 8, -8, -8);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel border on pixel centres, so its straight edges stay
    // sharp and inside the tile.
    shape.addRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const Colours tileColours = colours(palette, m_selectedSection, false, hoverProgress(bundleId));
    painter->fillPath(shape, tileColours.background);

    const QRect iconRect(tile.center().x() - iconSize / 2, tile.top() + padV, iconSize, iconSize);
    const QIcon icon = m_icons.icon(index.data(AppCatalogModel::IconSourceRole).toString());
    icon.paint(painter, iconRect, Qt::AlignCenter);
    if (m_selectedSection) {
        // The checkmark's size follows the font. If systemSize() gives 16, the mark is 20 wide,
        // and its top is 12 above the icon's, level with the tile's top edge, as padV is also 12.
        // Its centre lies 6 right of the icon's edge before any mirroring.
        const int mark = UiStyle::systemSize(16, option.font) + 4;
        // At the icon's trailing corner: top left in a right-to-left layout.
        const QRect markRect = QStyle::visualRect(
            option.direction, tile,
            {iconRect.right() - mark / 2 + 6, iconRect.top() - mark / 2 - 6 + 4, mark, mark});
        painter->setPen(Qt::NoPen);
        painter->setBrush(UiStyle::accent(palette));
        painter->drawEllipse(markRect);
        QPen check(Qt::white, mark / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(check);
        painter->setBrush(Qt::NoBrush);
        const QPointF c = QRectF(markRect).center();
        const qreal u = mark / 16.0;
        painter->drawPolyline(QPolygonF{c + QPointF(-3.6 * u, 0.2 * u),
                                        c + QPointF(-1 * u, 2.6 * u),
                                        c + QPointF(3.8 * u, -2.6 * u)});
    }

    const QRect textArea = tile.adjusted(padH, 0, -padH, 0);
    const QFont titleFont = nameFont(option.font);
    const QFontMetrics titleMetrics(titleFont);
    // QRect::bottom() is the last row inside the rectangle, hence the 1: an icon at 100 ends at
    // 147, and the name starts at 160.
    const int nameTop = iconRect.bottom() + 1 + stackSpacing;
    painter->setFont(titleFont);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(textArea.left(), nameTop, textArea.width(), titleMetrics.height()),
                      Qt::AlignHCenter | Qt::AlignVCenter,
                      titleMetrics.elidedText(name, Qt::ElideRight, textArea.width()));
    const QFont smallFont = idFont(option.font);
    const QFontMetrics smallMetrics(smallFont);
    painter->setFont(smallFont);
    painter->setPen(UiStyle::secondary(palette));
    painter->drawText(QRect(textArea.left(), nameTop + titleMetrics.height() + textSpacing,
                            textArea.width(), smallMetrics.height()),
                      Qt::AlignHCenter | Qt::AlignVCenter,
                      smallMetrics.elidedText(bundleId, Qt::ElideRight, textArea.width()));

    painter->setPen(QPen(tileColours.border, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);
    // The bitwise test binds tighter than &&, so this asks for the focus flag and for a focused
    // view. The ring is inset by 1 to keep its 2-pixel line inside the tile.
    if (option.state & QStyle::State_HasFocus && m_view->hasFocus()) {
        painter->setPen(QPen(UiStyle::accent(palette), 2));
        painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 12, 12);
    }
    painter->restore();
}

void AppTileDelegate::setHovered(const QString& bundleId) {
    // Every mouse move lands here; without this return the fade would restart with each move
    // inside one tile.
    if (bundleId == m_hovered)
        return;
    if (!m_hovered.isEmpty())
        animate(m_hovered, 0.0);
    m_hovered = bundleId;
    if (!bundleId.isEmpty())
        animate(bundleId, 1.0);
}

void AppTileDelegate::animate(const QString& bundleId, double target) {
    const int duration =
        m_view->style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, m_view) > 0
            ? hoverMilliseconds
            : 0;
    // Only one fade may run per tile, or two would write the same progress. Stopping a fade before
    // its end does not emit finished, so it has to be deleted here.
    if (QVariantAnimation* running = m_fades.take(bundleId)) {
        running->stop();
        running->deleteLater();
    }
    if (duration == 0) {
        m_hover.insert(bundleId, target);
        m_view->viewport()->update();
        return;
    }
    auto* fade = new QVariantAnimation(this);
    // Starts from the present progress, so a pointer that leaves at 0.4 fades from 0.4 to 0
    // without a jump.
    fade->setStartValue(hoverProgress(bundleId));
    fade->setEndValue(target);
    fade->setDuration(duration);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade, &QVariantAnimation::valueChanged, this, [this, bundleId](const QVariant& value) {
        m_hover.insert(bundleId, value.toDouble());
        m_view->viewport()->update();
    });
    connect(fade, &QVariantAnimation::finished, this, [this, bundleId, fade] {
        // Removes the entry only if it is still this fade, never a successor's.
        if (m_fades.value(bundleId) == fade)
            m_fades.remove(bundleId);
        // A missing entry reads as 0.0, so dropping finished fade-outs changes nothing on screen
        // and keeps the table small.
        if (m_hover.value(bundleId) <= 0.0)
            m_hover.remove(bundleId);
        fade->deleteLater();
    });
    m_fades.insert(bundleId, fade);
    fade->start();
}
