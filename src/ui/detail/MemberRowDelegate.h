#pragma once

#include "model/AppInfo.h"
#include "ui/controls/RowButtons.h"

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class AppIconCache;

// A row of a set's detail list: the application's icon and name, the line
// that says what it opens at launch, and its configuration button, drawn as
// the "globe" symbol for applications that take a configuration (the button
// is there, and clickable, either way). Screen readers find the button of an
// installed application's row as the row's child.
class MemberRowDelegate : public QStyledItemDelegate, public RowButtons {
    Q_OBJECT

public:
    using AcceptanceTest = std::function<bool(const AppInfo&)>;

    MemberRowDelegate(AppIconCache& icons, AcceptanceTest accepts, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a row's configuration button is: on its trailing side, the right,
    // or the left in a right-to-left layout.
    static QRect buttonRect(const QRect& row, Qt::LayoutDirection direction = Qt::LeftToRight);
    // Whether the row's button shows its symbol.
    bool showsSymbol(const QModelIndex& index) const;
    static QString buttonToolTip(const QModelIndex& index);
    // Forgets what the entries declared, after the catalogue changed.
    void forgetAcceptance() { m_accepts.clear(); }

    int rowButtonCount(const QModelIndex& index) const override;
    QString rowButtonName(const QModelIndex& index, int button) const override;
    QRect rowButtonRect(const QRect& row, Qt::LayoutDirection direction, int button) const override;
    void pressRowButton(const QModelIndex& index, int button) override;

Q_SIGNALS:
    void configureRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    AppIconCache& m_icons;
    AcceptanceTest m_test;
    mutable QHash<QString, bool> m_accepts; // by bundle identifier: each entry is read once
};
