#pragma once

#include <QModelIndex>
#include <QRect>
#include <QString>

// Buttons an item delegate draws on a row, for the screen reader's sake:
// each row's are children of the row (see ListViewAccessible), with a name
// and a press action that does what a click on them does.
class RowButtons {
public:
    virtual ~RowButtons() = default;

    virtual int rowButtonCount(const QModelIndex& index) const = 0;
    virtual QString rowButtonName(const QModelIndex& index, int button) const = 0;
    // Where the button is on a row drawn at `row` (in the viewport).
    virtual QRect rowButtonRect(const QRect& row, Qt::LayoutDirection direction,
                                int button) const = 0;
    virtual void pressRowButton(const QModelIndex& index, int button) = 0;
};
