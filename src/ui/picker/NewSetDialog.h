#pragma once

#include "workspace/SetCapture.h"

#include <QDialog>
#include <optional>

class AppCatalogModel;
class AppGrid;
class AppIconCache;
class CaptureNote;
class NameInputField;
class QLabel;
class QPushButton;
class SearchField;
class SelectionStatus;
class TrovendaleViewModel;
class UndoManager;

// The new-set sheet: a name, a search and the grid of the catalogue. "Create
// Set" creates the set, ends the first-run state and selects the set.
// Filled from the open windows, it ticks their applications and keeps
// their placements for the set it creates.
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

    // Takes the applications of the windows open now (on this workspace,
    // until the note's check box asks for all of them).
    void captureOpenWindows();
    CaptureNote* captureNote() const { return m_captureNote; }
    // The capture the sheet shows; none before it came, or without one.
    const std::optional<SetCapture>& capture() const { return m_capture; }
    // A capture's result; `run` tells an older capture's late result apart.
    void showCapture(const SetCapture& capture, int run);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void create();
    void cancel();
    void refresh();
    void startCapture(bool allWorkspaces);

    TrovendaleViewModel& m_viewModel;
    UndoManager* m_undoManager;
    NameInputField* m_name;
    SearchField* m_search;
    AppGrid* m_grid;
    SelectionStatus* m_status;
    QPushButton* m_cancel;
    QPushButton* m_create;
    QLabel* m_heading;
    CaptureNote* m_captureNote = nullptr;
    std::optional<SetCapture> m_capture;
    int m_captureRun = 0;
};
