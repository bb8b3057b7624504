#pragma once

#include <QDialog>

class LaunchAtLoginManager;
class MenuBarManager;
class QCheckBox;
class QLabel;

// The program's settings: whether it shows in the tray, and whether it
// starts when the user logs in. Each box follows its manager, so a change
// made elsewhere (the login registration edited outside) shows here.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    // Without a login manager the login box is not offered.
    PreferencesDialog(MenuBarManager& menuBar, LaunchAtLoginManager* launchAtLogin,
                      QWidget* parent = nullptr);

    QCheckBox* showInTrayBox() const { return m_showInTray; }
    QCheckBox* startAtLoginBox() const { return m_startAtLogin; }
    QLabel* trayHint() const { return m_trayHint; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void readAgain();
    void showState();

    MenuBarManager& m_menuBar;
    LaunchAtLoginManager* m_launchAtLogin;
    QCheckBox* m_showInTray;
    QLabel* m_trayHint;
    QCheckBox* m_startAtLogin = nullptr;
};
