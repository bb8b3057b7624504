#pragma once

#include "model/AppSet.h"

#include <QDialog>

class AppCatalogModel;
class AppGrid;
class AppIconCache;
class QPushButton;
class SearchField;
class SelectionStatus;
class TrovendaleViewModel;
class UndoManager;

// The add-applications sheet for an existing set: the catalogue without the
// set's own applications. Opening it and "Cancel" clear the selection, which
// Edit > Undo puts back.
class AppPickerDialog : public QDialog {
    Q_OBJECT

public:
    AppPickerDialog(const AppSet& set, TrovendaleViewModel& viewModel, UndoManager* undoManager,
                    AppCatalogModel& catalog, AppIconCache& icons, QWidget* parent = nullptr);

    SearchField* searchField() const { return m_search; }
    AppGrid* grid() const { return m_grid; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    SelectionStatus* status() const { return m_status; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearSelection();
    void addToSet();
    void refresh();
    AppSet currentSet() const;

    AppSet m_set;
    TrovendaleViewModel& m_viewModel;
    UndoManager* m_undoManager;
    SearchField* m_search;
    AppGrid* m_grid;
    SelectionStatus* m_status;
    QPushButton* m_cancel;
    QPushButton* m_add;
    bool m_cleared = false;
};
