#pragma once

#include <QWidget>

class AppSetListModel;
class EmptyStateView;
class QLabel;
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

    DetailColumn(TrovendaleViewModel& viewModel, AppSetListModel& sets, QWidget* parent = nullptr);

    Face face() const;
    QListView* setList() const { return m_list; }
    QLabel* placeholderTitle() const { return m_title; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    TrovendaleViewModel& m_viewModel;
    AppSetListModel& m_sets;
    QStackedWidget* m_stack;
    QWidget* m_selectedPage;
    QLabel* m_title;
    QLabel* m_summary;
    EmptyStateView* m_noSets;
    QWidget* m_listPage;
    QListView* m_list;
};
