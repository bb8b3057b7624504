#pragma once

#include <QWidget>

class QLabel;

// "N apps selected" with its symbol, shown while anything is selected.
class SelectionStatus : public QWidget {
    Q_OBJECT

public:
    explicit SelectionStatus(QWidget* parent = nullptr);
    void setCount(int count);
    QString text() const;

private:
    QLabel* m_text;
};
