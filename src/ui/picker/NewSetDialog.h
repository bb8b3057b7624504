#pragma once

#include <QDialog>

class AppCatalogModel;
class AppGrid;
class AppIconCache;
class NameInputField;
class QPushButton;
class SearchField;
class SelectionStatus;
class TrovendaleViewModel;
class UndoManager;

// The new-set sheet: a name, a search and the grid of the catalogue. "Create
// Set" creates the set, ends the first-run state and selects the set.
class NewSetDialog : public QDialog {
    Q_OBJECT

public:
    NewSetDialog(TrovendaleViewModel& viewModel, UndoManager* undoManager, AppCatalogModel& catalog,
                 AppIconCache& icons, QWidget* parent = nullptr);

    NameInputField* nameField() const { return m_name; }
    SearchField* searchField() const { return m_search; }
    AppGrid* grid() const { return m_grid; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    SelectionStatus* status() const { return m_status; }
    // Trimmed name not empty, no set of exactly that name, something selected.
    bool canCreate() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void create();
    void cancel();
    void refresh();

    TrovendaleViewModel& m_viewModel;
    UndoManager* m_undoManager;
    NameInputField* m_name;
    SearchField* m_search;
    AppGrid* m_grid;
    SelectionStatus* m_status;
    QPushButton* m_cancel;
    QPushButton* m_create;
};
