#pragma once

#include <QObject>

class QAbstractItemView;

// Shift+F10 opens the context menu of a list's current row, as the Menu key
// does: the view's customContextMenuRequested at the middle of that row.
class MenuKeyFilter : public QObject {
    Q_OBJECT

public:
    // Installed on `view`, and owned by it.
    static void install(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
