#pragma once

#include "DetailContext.h"
#include "model/AppSet.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppLaunchConfigView;
class PlaceDialog;
class AppPickerDialog;
class LaunchOrderDialog;
class BusyIndicator;
class ElidedLabel;
class EmptyStateView;
class MemberRowDelegate;
class QAction;
class QLabel;
class QListView;
class QMenu;
class QStackedWidget;
class QToolButton;
class SetMembersModel;
class TrovendaleViewModel;

// The pane of one set: its applications, what each opens at launch, and the
// set's Launch, Quit and Add Applications buttons. Everything it shows
// follows the set as the view model holds it now, found by its id.
class AppSetDetailView : public QWidget {
    Q_OBJECT

public:
    AppSetDetailView(AppSet set, TrovendaleViewModel& viewModel, DetailContext context,
                     QWidget* parent = nullptr);

    // The set as last seen in the view model.
    const AppSet& appSet() const { return m_set; }
    bool showsPlaceholder() const;

    ElidedLabel* heading() const { return m_heading; }
    QLabel* lastLaunchLine() const { return m_lastLaunch; }
    QToolButton* launchButton() const { return m_launch; }
    BusyIndicator* launchSpinner() const { return m_spinner; }
    QToolButton* quitButton() const { return m_quit; }
    QToolButton* addButton() const { return m_add; }
    // The set's launch order rule, with "Launch Order..." for a manual one.
    QToolButton* orderButton() const { return m_order; }
    QAction* alphabeticalAction() const { return m_alphabetical; }
    QAction* manualAction() const { return m_manual; }
    QAction* editOrderAction() const { return m_editOrder; }
    LaunchOrderDialog* orderSheet() const;
    QListView* list() const { return m_list; }
    SetMembersModel* members() const { return m_members; }
    MemberRowDelegate* rowDelegate() const { return m_delegate; }
    EmptyStateView* placeholder() const { return m_placeholder; }
    QAction* configureAction() const { return m_configure; }
    AppPickerDialog* pickerSheet() const;
    AppLaunchConfigView* configSheet() const;
    PlaceDialog* placeSheet() const;
    // Opens the "Place" sheet for the row's application.
    void place(const QModelIndex& index);

    // The context menu of a row, owned by the caller.
    QMenu* rowMenu(const QModelIndex& index);

Q_SIGNALS:
    // The configuration button (or Ctrl+,) of a row: configure `app`, which
    // the set holds no configuration for yet when `isNewlyAdded`.
    void configurationRequested(const AppInfo& app, bool isNewlyAdded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showSetTexts();
    void followLaunch();
    void launch();
    void followQuit();
    void openPicker();
    void setOrder(AppSet::LaunchOrder order);
    void openOrderSheet();
    void configure(const QModelIndex& index);
    void openConfigSheet(const AppInfo& app, bool isNewlyAdded);
    QCoro::Task<> openPlaceSheet(AppInfo app);
    void remove(const QModelIndex& index);
    void reveal(const QModelIndex& index);
    AppSet currentSet() const;

    AppSet m_set;
    TrovendaleViewModel& m_viewModel;
    DetailContext m_context;
    SetMembersModel* m_members;
    MemberRowDelegate* m_delegate;
    ElidedLabel* m_heading;
    BusyIndicator* m_spinner;
    QToolButton* m_launch;
    QToolButton* m_quit;
    QToolButton* m_add;
    QToolButton* m_order;
    QAction* m_alphabetical;
    QAction* m_manual;
    QAction* m_editOrder;
    QPointer<LaunchOrderDialog> m_orderSheet;
    QStackedWidget* m_stack;
    EmptyStateView* m_placeholder;
    QWidget* m_listPage;
    QListView* m_list;
    QLabel* m_lastLaunch;
    QAction* m_configure;
    QPointer<AppPickerDialog> m_picker;
    QPointer<AppLaunchConfigView> m_configSheet;
    QPointer<PlaceDialog> m_placeSheet;
};
