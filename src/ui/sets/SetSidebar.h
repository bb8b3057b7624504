#pragma once

#include "SetListView.h"
#include "model/AppSet.h"

#include <QWidget>

class AppIconCache;
class AppSetListModel;
class QAction;
class QListView;
class QMenu;
class QToolButton;
class TrovendaleViewModel;

// The sidebar: "Create New Set" above the list of sets. A row chosen here
// becomes the selected set on the next turn of the event loop; a double
// click or F2 renames the row in place; Delete or Backspace asks to delete it.
class SetSidebar : public QWidget {
    Q_OBJECT

public:
    SetSidebar(TrovendaleViewModel& viewModel, AppSetListModel& sets, AppIconCache& icons,
               QAction* newSetAction, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    QToolButton* createButton() const { return m_create; }
    // The context menu of a row, as it is shown (built anew each time).
    QMenu* contextMenuFor(const AppSet& set);

Q_SIGNALS:
    void launchRequested(const AppSet& set);
    void renameRequested(const AppSet& set);
    void duplicateRequested(const AppSet& set);
    void exportRequested(const AppSet& set);
    void deleteRequested(const AppSet& set);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    void userSelected(const QModelIndex& selected);
    void openContextMenu(const QPoint& position);

    TrovendaleViewModel& m_viewModel;
    AppSetListModel& m_sets;
    QToolButton* m_create; // made first: Tab reaches it before the list below it
    SetListView* m_list;
};
