#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class TrovendaleViewModel;

// The set-name field of the new-set sheet: a checkmark while the name is
// usable, a warning when a set has this name in any letter case.
class NameInputField : public QWidget {
    Q_OBJECT

public:
    explicit NameInputField(const TrovendaleViewModel& viewModel, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }
    QLabel* checkmark() const { return m_check; }
    QLabel* warning() const { return m_warning; }
    bool showsWarning() const;

    std::optional<QString> validationMessage() const;
    bool isValid() const;
    // The accent 2 wide while focused or valid, else the separator 0.5 wide.
    bool showsAccentBorder() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    const TrovendaleViewModel& m_viewModel;
    QWidget* m_frame;
    QLineEdit* m_edit;
    QLabel* m_check;
    QToolButton* m_clear;
    QWidget* m_warningRow;
    QLabel* m_warningSymbol;
    QLabel* m_warning;
};
