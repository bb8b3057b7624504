#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QAbstractItemView;

// What a screen reader is given of a list view of one column: each row an
// item named by its text, with what is open or drawn on it as its children:
// the in-place editor while it is open, and the buttons of a delegate that
// is RowButtons. Qt's own face of a list has the rows alone, so the editor
// and such buttons were out of the reader's reach.
class ListViewAccessible : public QAccessibleWidget {
public:
    // Gives the view this face. Called before anything asks for the view's
    // face, right after the view is made.
    static void expose(QAbstractItemView* view);

    explicit ListViewAccessible(QAbstractItemView* view);
    ~ListViewAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QAbstractItemView* view() const;

    mutable QHash<int, QAccessible::Id> m_rows; // by row, made when first asked for
};
