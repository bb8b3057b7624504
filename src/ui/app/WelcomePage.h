#pragma once

#include <QWidget>

class QPushButton;

// The first-run page: what the program does and "Create Your First Set".
class WelcomePage : public QWidget {
    Q_OBJECT

public:
    explicit WelcomePage(QWidget* parent = nullptr);
    QPushButton* createButton() const { return m_create; }

Q_SIGNALS:
    void createRequested();

private:
    QWidget* featureRow(const QString& symbol, const QString& title, const QString& description);

    QPushButton* m_create;
};
