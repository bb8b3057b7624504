#pragma once

#include "ui/detail/DetailContext.h"

#include <QPointer>
#include <QWidget>

struct AppSet;
class AppSetDetailView;
class AppSetListModel;
class EmptyStateView;
class QListView;
class QStackedWidget;
class TrovendaleViewModel;

// The detail column: the selected set; "No App Sets" when there are none;
// otherwise a list of the sets to choose from with "No Selection" below.
// The list's Delete and Backspace delete the current set at once.
class DetailColumn : public QWidget {
    Q_OBJECT

public:
    enum class Face { selectedSet, noSets, noSelection };

    DetailColumn(TrovendaleViewModel& viewModel, AppSetListModel& sets, DetailContext context,
                 QWidget* parent = nullptr);

    Face face() const;
    QListView* setList() const { return m_list; }
    // The selected set's pane; none while no set is selected.
    AppSetDetailView* detailView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showSelectedSet(const AppSet& selected);

    TrovendaleViewModel& m_viewModel;
    AppSetListModel& m_sets;
    DetailContext m_context;
    QStackedWidget* m_stack;
    QPointer<AppSetDetailView> m_detailView;
    EmptyStateView* m_noSets;
    QWidget* m_listPage;
    QListView* m_list;
};
