#pragma once

#include <QObject>

class QAction;
class QWidget;
class TrovendaleViewModel;

// One application-wide key filter: with a set selected, Ctrl+Backspace and
// Ctrl+Delete ask to delete it and Ctrl+A (with or without Shift) adds
// applications, whatever has the focus in the main window, except a list
// row's in-place editor, where they edit the text as in any text field.
// It acts only while the main window is active and no sheet or menu is open;
// otherwise, and without a selected set, the keys go where they would.
class KeyMonitor : public QObject {
    Q_OBJECT

public:
    KeyMonitor(const TrovendaleViewModel& viewModel, QWidget& window, QAction& deleteSet,
               QAction& addApplications, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionFor(int key, Qt::KeyboardModifiers modifiers) const;
    static bool isInPlaceEditor(const QObject* watched);

    const TrovendaleViewModel& m_viewModel;
    QWidget& m_window;
    QAction& m_deleteSet;
    QAction& m_addApplications;
    int m_swallowKey = 0; // the key press that follows a taken override
};
