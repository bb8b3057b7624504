#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// A search text field with its symbol, an optional result count and a clear
// button while it holds text. Escape with text clears it; Escape without text
// goes on to the window (a sheet closes).
class SearchField : public QWidget {
    Q_OBJECT

public:
    explicit SearchField(const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setResultCount(std::optional<int> count);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }
    QLabel* countLabel() const { return m_count; }
    // Empties the text and puts the focus into the field.
    void clear();

    static QString countText(int count);

Q_SIGNALS:
    void textChanged(const QString& text);
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QLineEdit* m_edit;
    QLabel* m_count;
    QToolButton* m_clear;
    std::optional<int> m_resultCount;
};
