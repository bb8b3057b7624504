/*
 * Draws a set's row and runs its in-place rename. Painting and the editor's placement both start
 * from nameRect, so the field opens right over the painted name. Icon paths come from a hash that
 * indexCatalogue fills in the constructor and again on each installedAppsChanged, so a repaint
 * looks them up without asking the view model for its list. A rename goes from createEditor, which
 * stores the set's id on the field, through eventFilter, which can hold back Return, to
 * setModelData, which hands the name to the model.
 */
#include "SetRowDelegate.h"

#include "state/AppSetListModel.h"
#include "state/NameRules.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/AppIconCache.h"
#include "ui/controls/UiStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padV = 6;
constexpr int padH = 10;
constexpr int lineSpacing = 4;
constexpr int stackHeight = 20;
constexpr int iconSize = 20;
constexpr int overlap = 8;
constexpr int shownIcons = 3;
} // namespace

namespace {
constexpr char setIdProperty[] = "setId";
}

SetRowDelegate::SetRowDelegate(TrovendaleViewModel& viewModel, AppIconCache& icons, QObject* parent)
    : QStyledItemDelegate(parent), m_viewModel(viewModel), m_icons(icons) {
    indexCatalogue();
    connect(&m_viewModel, &TrovendaleViewModel::installedAppsChanged, this,
            &SetRowDelegate::indexCatalogue);
}

void SetRowDelegate::indexCatalogue() {
    // Updated in place rather than rebuilt: after an install only the new
    // entries are added, and none of the others is freed and made again.
    const QList<AppInfo> apps = m_viewModel.installedApps();
    // Raised before the loop, so it is at least 1 and the 0 of a newly made entry is not taken for
    // one already seen.
    ++m_catalogueGeneration;
    qsizetype indexed = 0;
    for (const AppInfo& app : apps) {
        IconSource& source = m_iconSources[app.bundleIdentifier];
        if (source.generation == m_catalogueGeneration)
            continue; // the first with an identifier is the one kept
        if (source.path != app.icon.sourcePath)
            source.path = app.icon.sourcePath;
        source.generation = m_catalogueGeneration;
        ++indexed;
    }
    // indexed counts distinct identifiers: for A, B, A it ends at 2. The hash holds all of those,
    // so it is larger only while entries of an earlier catalogue remain, say a removed C making it
    // 3. Only then is it searched.
    if (m_iconSources.size() > indexed)
        m_iconSources.removeIf(
            [this](const auto& item) { return item.value().generation != m_catalogueGeneration; });
}

QString SetRowDelegate::countText(int count) {
    return tr("%n app(s)", nullptr, count);
}

QSize SetRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFont headline = UiStyle::font(UiStyle::TextStyle::headline, option.font);
    // The height must not depend on the index, as the sidebar's list is set to uniform item sizes.
    // With a headline 18 pixels high it is 6 + 18 + 4 + 20 + 6 = 54.
    return {200, padV + QFontMetrics(headline).height() + lineSpacing + stackHeight + padV};
}

QRect SetRowDelegate::nameRect(const QStyleOptionViewItem& option) const {
    const QFont headline = UiStyle::font(UiStyle::TextStyle::headline, option.font);
    return {option.rect.left() + padH, option.rect.top() + padV, option.rect.width() - 2 * padH,
            QFontMetrics(headline).height()};
}

void SetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    panel.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary =
        selected ? UiStyle::withAlpha(text, 0.75) : UiStyle::secondary(palette);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect name = nameRect(option);
    const QFont headline = UiStyle::font(UiStyle::TextStyle::headline, option.font);
    painter->setFont(headline);
    painter->setPen(text);
    painter->drawText(
        name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(headline).elidedText(index.data().toString(), Qt::ElideRight, name.width()));

    // The icon stack: up to three icons overlapping by 8, a "+N" badge, the
    // count; laid out left to right, then mirrored in a right-to-left layout.
    const auto visual = [&](const QRectF& rect) {
        // Mirrors within the row and rounds to whole pixels. In a right-to-left row 260 wide
        // starting at 0, an icon 20 wide at x = 10 moves to 230, again 10 from its edge.
        return QRectF(QStyle::visualRect(option.direction, option.rect, rect.toRect()));
    };
    const QStringList apps = index.data(AppSetListModel::ApplicationsRole).toStringList();
    // QRect's bottom() is the last row of pixels inside it, hence the + 1.
    const int top = name.bottom() + 1 + lineSpacing;
    int x = name.left();
    bool first = true;
    // Only the first three are looked at: when one is not installed, no later application takes
    // its place.
    for (const QString& bundleId : apps.mid(0, shownIcons)) {
        const auto source = m_iconSources.constFind(bundleId);
        if (source == m_iconSources.constEnd())
            continue; // not installed: no gap either
        // With the name at x = 10, three icons start at 10, 22 and 34. That leaves x at 54, and
        // the badge steps back to 46.
        if (!first)
            x -= overlap;
        first = false;
        const QRectF frame = visual(QRectF(x, top, iconSize, iconSize));
        QPainterPath clip;
        clip.addRoundedRect(frame, 4, 4);
        painter->save();
        painter->setClipPath(clip);
        m_icons.icon(source->path).paint(painter, frame.toRect());
        painter->restore();
        painter->setPen(QPen(UiStyle::quaternary(palette), 0.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(clip);
        x += iconSize;
    }
    // Counted from the set's list, not from the icons drawn: five applications give "+2" even if
    // one of the first three is not installed.
    if (apps.size() > shownIcons) {
        const QFont small = UiStyle::font(UiStyle::TextStyle::caption2, option.font);
        const QFontMetrics metrics(small);
        const QString more = QStringLiteral("+%1").arg(apps.size() - shownIcons);
        if (!first)
            x -= overlap;
        // Leaves 4 pixels at each side of the text and 2 above and below, centred on the icons'
        // height: a font 12 high gives a badge 16 high, 2 below their top.
        const QRectF badge =
            visual(QRectF(x, top + (stackHeight - metrics.height() - 4) / 2.0,
                          metrics.horizontalAdvance(more) + 8, metrics.height() + 4));
        QPainterPath shape;
        shape.addRoundedRect(badge, 4, 4);
        painter->fillPath(shape, UiStyle::withAlpha(secondary, 0.1));
        painter->setFont(small);
        painter->setPen(text);
        QTextOption centred(Qt::AlignCenter);
        centred.setTextDirection(Qt::LeftToRight); // "+4" reads so in every language
        painter->drawText(badge, more, centred);
    }
    const QFont caption = UiStyle::font(UiStyle::TextStyle::caption, option.font);
    painter->setFont(caption);
    painter->setPen(secondary);
    painter->drawText(QRect(name.left(), top, name.width(), stackHeight),
                      Qt::AlignRight | Qt::AlignVCenter, countText(int(apps.size())));
    painter->restore();
}

QWidget* SetRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    // eventFilter is given the editor but no index, so the id travels on the editor itself.
    editor->setProperty(setIdProperty, index.data(AppSetListModel::IdRole));
    editor->setFrame(false);
    editor->setPlaceholderText(tr("Name"));
    editor->setAccessibleName(tr("Name"));
    editor->setFont(UiStyle::font(UiStyle::TextStyle::headline, option.font));
    return editor;
}

void SetRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Only when the editor opens: a change of the set while editing keeps the typed text.
    auto* field = static_cast<QLineEdit*>(editor);
    // Both tests are needed: a name not yet touched is unmodified but not empty, and a field the
    // user has just cleared is empty but modified. Neither is filled again.
    if (!field->isModified() && field->text().isEmpty())
        field->setText(index.data(Qt::EditRole).toString());
}

void SetRowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const QString name = static_cast<QLineEdit*>(editor)->text();
    // Trimming only tells whether the name is blank; the model is given the text as typed.
    if (!NameRules::trimmed(name).isEmpty())
        model->setData(index, name, Qt::EditRole);
}

void SetRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const {
    editor->setGeometry(nameRect(option).adjusted(-2, -1, 2, 1));
}

bool SetRowDelegate::eventFilter(QObject* editor, QEvent* event) {
    // Editing ends with Return (commit) or Escape (cancel), not when the focus leaves.
    if (event->type() == QEvent::FocusOut)
        return false;
    // A name the rename would refuse keeps the editor open, with the typed
    // name, and the window's alert says why. Blanks only give up the edit.
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !NameRules::trimmed(field->text()).isEmpty()) {
            if (auto problem = m_viewModel.renameProblem(field->property(setIdProperty).toUuid(),
                                                         field->text())) {
                m_viewModel.setError(std::move(problem));
                // The key stops here, so the base class neither commits the text nor closes the
                // editor.
                return true;
            }
        }
    }
    // The base class turns Return into a commit and a close. Blanks come this way too, and
    // setModelData then leaves the model as it was.
    return QStyledItemDelegate::eventFilter(editor, event);
}
