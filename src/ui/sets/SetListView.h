#pragma once

#include <QListView>

// The sidebar's list. It tells apart a selection the user makes (a click, the
// keyboard) from one that follows the model, such as the next row taking the
// place of a removed one: only the user's reaches the view model. Screen
// readers find the in-place rename editor as the child of its row.
class SetListView : public QListView {
    Q_OBJECT

public:
    explicit SetListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void userSelected(const QModelIndex& selected); // invalid: the selection was cleared

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;

private:
    QPersistentModelIndex selectedIndex() const;
    void reportChange(const QPersistentModelIndex& before);
};
