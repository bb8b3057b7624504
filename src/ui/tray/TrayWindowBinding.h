#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class MainWindow;
class MenuBarManager;
class NotificationCenter;
class QDialog;

// The window and the tray item together: the item's commands reach the
// window, closing the window keeps the program in the tray while the item is
// shown (and quits without it), and Preferences opens from the Edit menu or
// the item.
class TrayWindowBinding : public QObject {
    Q_OBJECT

public:
    // `openPreferences` makes the Preferences window, parented to the main
    // window, when it is first asked for.
    using PreferencesFactory = std::function<QDialog*(QWidget* parent)>;

    // `present` shows the window and brings it forward.
    TrayWindowBinding(MainWindow& window, MenuBarManager& manager,
                      NotificationCenter& notifications, std::function<void()> present,
                      PreferencesFactory openPreferences, QObject* parent = nullptr);
    ~TrayWindowBinding() override;

    void showPreferences();
    QDialog* preferences() const { return m_preferences; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_window;
    MenuBarManager& m_manager;
    PreferencesFactory m_openPreferences;
    QPointer<QDialog> m_preferences;
};
