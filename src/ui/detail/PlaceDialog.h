#pragma once

#include "model/AppPlacement.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// "Place": where an application's windows go when its set launches. The
// workspace is one of the desktop's, "Current" (whichever is shown then) or
// "Any" (where the desktop opens them); the place None, Maximised, a half
// of the screen, or "As it is now" where its window is open.
class PlaceDialog : public QDialog {
    Q_OBJECT

public:
    struct Choices {
        QString appName;
        QStringList workspaces;             // the desktop's, by name or number
        std::optional<AppPlacement> asItIs; // the open window's placement
        bool canPlace = true;               // false: the session cannot move windows
    };

    PlaceDialog(const Choices& choices, const AppPlacement& current, QWidget* parent = nullptr);

    // What the user chose (bundleId as given in `current`).
    AppPlacement placement() const;
    QComboBox* workspaceChoice() const { return m_workspace; }
    QComboBox* placeChoice() const { return m_place; }
    QPushButton* placeButton() const { return m_confirm; }

private:
    enum PlaceItem { none, maximised, leftHalf, rightHalf, asItIs, kept };

    AppPlacement m_current;
    QStringList m_workspaces;
    std::optional<AppPlacement> m_asItIs;
    QComboBox* m_workspace;
    QComboBox* m_place;
    QPushButton* m_confirm = nullptr;
};
