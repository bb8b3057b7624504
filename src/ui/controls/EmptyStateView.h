#pragma once

#include <QWidget>

class QLabel;

// A centred symbol, title and description for a place with nothing to show.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& title, const QString& symbol, const QString& description,
                   QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

private:
    QLabel* m_title;
    QLabel* m_description;
};
