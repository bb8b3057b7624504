/*
 * Paints the rows by hand and answers clicks and tooltips for a button that is no widget, only a
 * rectangle in the row. Painting, clicks, tooltips and the row button methods all take that
 * rectangle from buttonRect(), which keeps the drawn symbol and the clickable area together. What
 * a row shows is read from the roles of SetMembersModel at each paint. A click and
 * pressRowButton() both end in configureRequested(). Whether an application gets the symbol is
 * tested once per bundle identifier and remembered until forgetAcceptance().
 */
#include "MemberRowDelegate.h"

#include "state/SetMembersModel.h"
#include "ui/controls/AppIconCache.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Row measures in pixels. Those of the button are used for drawing and for hit testing alike, so a
// change here moves both.
constexpr int padV = 4;
constexpr int padH = 12;
constexpr int spacing = 8;
constexpr int iconSize = 32;
constexpr int buttonSize = 28;
constexpr int summarySpacing = 4;
} // namespace

MemberRowDelegate::MemberRowDelegate(AppIconCache& icons, AcceptanceTest accepts, QObject* parent)
    : QStyledItemDelegate(parent), m_icons(icons), m_test(std::move(accepts)) {}

// Room for the summary line is kept whether or not a row has one, so rows of one font are equally
// high. Text lines of 17 and 14 make 31, less than the icon's 32, and the row becomes 4 + 32 + 4 =
// 40 high.
QSize MemberRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFont caption = UiStyle::font(UiStyle::TextStyle::caption, option.font);
    const int text = QFontMetrics(option.font).height() + QFontMetrics(caption).height();
    return {240, padV + qMax(iconSize, qMax(buttonSize, text)) + padV};
}

// QRect::right() is the last pixel inside, hence the + 1: in a row 300 wide from 0 it is 299, and
// the button starts at 299 - 12 - 28 + 1 = 260, ends at 287 and leaves 12 pixels free.
QRect MemberRowDelegate::buttonRect(const QRect& row, Qt::LayoutDirection direction) {
    return QStyle::visualRect(direction, row,
                              {row.right() - padH - buttonSize + 1,
                               row.center().y() - buttonSize / 2, buttonSize, buttonSize});
}

bool MemberRowDelegate::showsSymbol(const QModelIndex& index) const {
    // Left before the cache is touched, so no answer is stored for an application while it is not
    // installed.
    if (!index.data(SetMembersModel::InstalledRole).toBool() || !m_test)
        return false;
    const QString bundleId = index.data(SetMembersModel::BundleIdRole).toString();
    // Painting comes through here for each row, so the test runs only for an identifier that has
    // no answer yet. An answer stays until forgetAcceptance(), even if the test would now say
    // otherwise.
    auto it = m_accepts.find(bundleId);
    if (it == m_accepts.end())
        it = m_accepts.insert(bundleId,
                              m_test(index.data(SetMembersModel::AppInfoRole).value<AppInfo>()));
    return *it;
}

QString MemberRowDelegate::buttonToolTip(const QModelIndex& index) {
    return index.data(SetMembersModel::ConfiguredRole).toBool() ? tr("Edit Configuration")
                                                                : tr("Add Configuration");
}

// Only an installed application's button does something.
int MemberRowDelegate::rowButtonCount(const QModelIndex& index) const {
    return index.data(SetMembersModel::InstalledRole).toBool() ? 1 : 0;
}

QString MemberRowDelegate::rowButtonName(const QModelIndex& index, int) const {
    return buttonToolTip(index);
}

QRect MemberRowDelegate::rowButtonRect(const QRect& row, Qt::LayoutDirection direction, int) const {
    return buttonRect(row, direction);
}

// Sends what a click in editorEvent() sends, so that both ways reach the same receivers.
void MemberRowDelegate::pressRowButton(const QModelIndex& index, int) {
    Q_EMIT configureRequested(index);
}

void MemberRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    // The style draws only the background and the selection; name and icon are drawn below. They
    // have to be cleared after initStyleOption(), which fills them in from the index.
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const bool installed = index.data(SetMembersModel::InstalledRole).toBool();
    const QColor textColour =
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary =
        selected ? UiStyle::withAlpha(textColour, 0.75) : UiStyle::secondary(option.palette);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    const QRect row = option.rect;
    // Laid out left to right, then mirrored in a right-to-left layout; text
    // aligned left is drawn against the right in a mirrored rectangle.
    const auto visual = [&](const QRect& rect) {
        return QStyle::visualRect(option.direction, row, rect);
    };
    int x = row.left() + padH;
    const QRect iconRect(x, row.center().y() - iconSize / 2, iconSize, iconSize);
    const QIcon icon = installed
                           ? m_icons.icon(index.data(SetMembersModel::IconSourceRole).toString())
                           : AppIconCache::generic();
    icon.paint(painter, visual(iconRect), Qt::AlignCenter,
               installed ? QIcon::Normal : QIcon::Disabled);
    // The + 1 steps past the icon's last pixel: in a row from 0 the icon covers 12 to 43 and the
    // text starts at 43 + 1 + 8 = 52.
    x = iconRect.right() + 1 + spacing;

    // Passing the direction here would mirror the button twice, as visual() mirrors it when it is
    // drawn.
    const QRect button = buttonRect(row); // left to right, as the rest
    // In a row 300 wide this is 260 - 8 - 52 = 200. A very narrow row would give a negative width,
    // hence the 0.
    const int textWidth = qMax(0, button.left() - spacing - x);
    const QFont caption = UiStyle::font(UiStyle::TextStyle::caption, option.font);
    const QFontMetrics nameMetrics(option.font);
    const QFontMetrics captionMetrics(caption);
    const QString summary = index.data(SetMembersModel::SummaryTextRole).toString();
    // Name and summary are centred as one block, so a name without a summary stands in the middle
    // of the row.
    const int blockHeight =
        nameMetrics.height() + (summary.isEmpty() ? 0 : captionMetrics.height());
    int y = row.center().y() - blockHeight / 2;

    // The view paints its other rows with the same painter, so font and pen are put back at the
    // end.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(installed ? textColour : secondary);
    painter->drawText(
        visual(QRect(x, y, textWidth, nameMetrics.height())), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    y += nameMetrics.height();
    if (!summary.isEmpty()) {
        int summaryX = x;
        const QString symbol = index.data(SetMembersModel::SummarySymbolRole).toString();
        if (!symbol.isEmpty()) {
            // The small symbol scale: 12 at a 13 px body font.
            const int symbolSize = UiStyle::systemSize(12, option.font);
            painter->drawPixmap(
                visual(QRect(summaryX, y + (captionMetrics.height() - symbolSize) / 2, symbolSize,
                             symbolSize)),
                Symbols::tinted(symbol, symbolSize, secondary, ratio));
            summaryX += symbolSize + summarySpacing;
        }
        // The symbol takes its room from the left and the right edge stays: with a symbol of 12
        // the summary starts at 52 + 12 + 4 = 68 and keeps 252 - 68 = 184.
        const int summaryWidth = qMax(0, x + textWidth - summaryX);
        painter->setFont(caption);
        painter->setPen(secondary);
        // Elided in the middle, so that the start and the end of a long summary both stay
        // readable.
        painter->drawText(visual(QRect(summaryX, y, summaryWidth, captionMetrics.height())),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          captionMetrics.elidedText(summary, Qt::ElideMiddle, summaryWidth));
    }
    if (showsSymbol(index)) {
        // The medium symbol scale: 16 at a 13 px body font.
        const int symbolSize = UiStyle::systemSize(16, option.font);
        // The centre of an even-sized QRect is rounded down, which the + 1 makes up for: a button
        // from 260 to 287 has its centre at 273, and a symbol of 16 then covers 266 to 281, with 6
        // pixels free on each side.
        const QRect symbolRect(button.center().x() - symbolSize / 2 + 1,
                               button.center().y() - symbolSize / 2 + 1, symbolSize, symbolSize);
        painter->drawPixmap(visual(symbolRect),
                            Symbols::tinted(QStringLiteral("globe"), symbolSize, secondary, ratio));
    }
    painter->restore();
}

bool MemberRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Acts when the left button is released over the rectangle, and takes the event so that the
    // base class does not handle it too. The signal is also sent for an application that is not
    // installed, so sorting those out is up to the receiver.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
            Q_EMIT configureRequested(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool MemberRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid() &&
        buttonRect(option.rect, option.direction).contains(event->pos())) {
        // The rectangle makes the tip go away once the pointer leaves the button.
        QToolTip::showText(event->globalPos(), buttonToolTip(index), view,
                           buttonRect(option.rect, option.direction));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
