#include "PreferencesDialog.h"

#include "state/LaunchAtLoginManager.h"
#include "state/MenuBarManager.h"
#include "ui/controls/UiStyle.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(MenuBarManager& menuBar, LaunchAtLoginManager* launchAtLogin,
                                     QWidget* parent)
    : QDialog(parent), m_menuBar(menuBar), m_launchAtLogin(launchAtLogin),
      m_showInTray(new QCheckBox(tr("Show in tray"), this)), m_trayHint(new QLabel(this)) {
    setWindowTitle(tr("Preferences"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_showInTray);
    m_trayHint->setText(tr("This desktop shows no tray now; the icon appears once it does."));
    m_trayHint->setWordWrap(true);
    UiStyle::applyFont(m_trayHint, UiStyle::TextStyle::caption);
    QPalette hintPalette = m_trayHint->palette();
    hintPalette.setColor(QPalette::WindowText, UiStyle::secondary(hintPalette));
    m_trayHint->setPalette(hintPalette);
    layout->addWidget(m_trayHint);
    // toggled, not clicked: a screen reader's toggle action emits no click.
    // showState() sets the boxes with their signals blocked.
    connect(m_showInTray, &QCheckBox::toggled, &m_menuBar, &MenuBarManager::setIsEnabled);
    connect(&m_menuBar, &MenuBarManager::isEnabledChanged, this, &PreferencesDialog::showState);

    if (m_launchAtLogin) {
        m_startAtLogin = new QCheckBox(tr("Start at login"), this);
        layout->addWidget(m_startAtLogin);
        // The box asks for its new state; it then shows what was reached: a
        // failed change leaves it as the registration is.
        connect(m_startAtLogin, &QCheckBox::toggled, this, [this](bool checked) {
            m_launchAtLogin->setLaunchAtLogin(checked);
            showState();
        });
        connect(m_launchAtLogin, &LaunchAtLoginManager::isEnabledChanged, this,
                &PreferencesDialog::showState);
    }

    layout->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showState();
}

void PreferencesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    readAgain();
}

bool PreferencesDialog::event(QEvent* event) {
    // Back in front: the user may have changed the registration elsewhere.
    if (event->type() == QEvent::WindowActivate)
        readAgain();
    return QDialog::event(event);
}

void PreferencesDialog::readAgain() {
    // The registration may have been changed outside the program meanwhile.
    if (m_launchAtLogin)
        m_launchAtLogin->refresh();
    showState();
}

void PreferencesDialog::showState() {
    const QSignalBlocker trayBlocker(m_showInTray);
    m_showInTray->setChecked(m_menuBar.isEnabled());
    m_trayHint->setVisible(m_menuBar.isEnabled() && !m_menuBar.isShown());
    if (m_startAtLogin) {
        const QSignalBlocker loginBlocker(m_startAtLogin);
        m_startAtLogin->setChecked(m_launchAtLogin->isEnabled());
    }
}
