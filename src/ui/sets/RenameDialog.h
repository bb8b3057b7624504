#pragma once

#include "model/AppSet.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Rename App Set": one name field, "Rename" (Return) and "Keep Set" (Escape).
// The name goes on as typed; "Rename" is off while it is only blanks.
// "Rename" asks through renameRequested(); the one who renames closes the
// dialog, or leaves it open with the reason under the field.
class RenameDialog : public QDialog {
    Q_OBJECT

public:
    RenameDialog(const AppSet& set, const QString& name, QWidget* parent = nullptr);

    const AppSet& appSet() const { return m_set; }
    QString name() const;
    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* keepButton() const { return m_keep; }
    QLabel* problemLine() const { return m_problem; }
    // Shows why the name was refused, until the name is edited.
    void showProblem(const QString& text);

Q_SIGNALS:
    void renameRequested();

private:
    AppSet m_set;
    QLineEdit* m_name;
    QLabel* m_problem;
    QPushButton* m_keep;
    QPushButton* m_rename;
};
