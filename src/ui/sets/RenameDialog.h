#pragma once

#include "model/AppSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Rename App Set": one name field, "Rename" (Return) and "Keep Set" (Escape).
// The name goes on as typed; "Rename" is off while it is only blanks.
class RenameDialog : public QDialog {
    Q_OBJECT

public:
    RenameDialog(const AppSet& set, const QString& name, QWidget* parent = nullptr);

    const AppSet& appSet() const { return m_set; }
    QString name() const;
    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* keepButton() const { return m_keep; }

private:
    AppSet m_set;
    QLineEdit* m_name;
    QPushButton* m_keep;
    QPushButton* m_rename;
};
