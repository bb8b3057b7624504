#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The sheet that puts a set's applications in the order a manual launch
// follows: drag a row, or move the current one with Alt+Up / Alt+Down.
class LaunchOrderDialog : public QDialog {
    Q_OBJECT

public:
    // `names` gives each identifier's shown name; identifiers without one show as they are.
    LaunchOrderDialog(const QString& setName, const QStringList& applications,
                      const QHash<QString, QString>& names, QWidget* parent = nullptr);

    // The identifiers in the order shown.
    QStringList applications() const;
    QListWidget* list() const { return m_list; }
    QPushButton* saveButton() const { return m_save; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveCurrent(int by);

    QListWidget* m_list;
    QPushButton* m_save;
};
