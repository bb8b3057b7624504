#pragma once

#include "model/AppSet.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The sheet that asks before a set is deleted. It deletes nothing itself:
// accepted() is "Delete Set", rejected() "Keep Set", Escape or the title bar.
class DeleteConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    DeleteConfirmationDialog(const AppSet& set, QWidget* parent = nullptr);

    const AppSet& appSet() const { return m_set; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* keepButton() const { return m_keep; }
    QString question() const;
    QString explanation() const;

    static QString applicationCount(int count);

private:
    AppSet m_set;
    QLabel* m_question;
    QLabel* m_explanation;
    QPushButton* m_keep;
    QPushButton* m_delete;
};
