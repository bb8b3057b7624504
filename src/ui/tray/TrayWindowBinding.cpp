#include "TrayWindowBinding.h"

#include "platform/NotificationCenter.h"
#include "state/MenuBarManager.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowActions.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>

TrayWindowBinding::TrayWindowBinding(MainWindow& window, MenuBarManager& manager,
                                     NotificationCenter& notifications,
                                     std::function<void()> present,
                                     PreferencesFactory openPreferences, QObject* parent)
    : QObject(parent), m_window(window), m_manager(manager),
      m_openPreferences(std::move(openPreferences)) {
    connect(&m_manager, &MenuBarManager::openAppRequested, this, std::move(present));
    // Queued: the menu that asked closes before the windows do.
    connect(&m_manager, &MenuBarManager::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(window.actions().preferences, &QAction::triggered, this,
            &TrayWindowBinding::showPreferences);

    // Like the Set menu's Launch Set, which does nothing without a selection.
    notifications.addObserver(Notifications::launchSelectedSet, this, [this](const QVariantMap&) {
        m_window.actions().launchSet->trigger();
    });
    notifications.addObserver(Notifications::showPreferences, this,
                              [this](const QVariantMap&) { showPreferences(); });
    m_window.installEventFilter(this);
}

TrayWindowBinding::~TrayWindowBinding() {
    // Preferences shows the managers, which may go before the window does.
    delete m_preferences;
}

bool TrayWindowBinding::eventFilter(QObject* watched, QEvent* event) {
    // Decided at each close: the tray may have come or gone since the start.
    if (watched == &m_window && event->type() == QEvent::Close)
        QGuiApplication::setQuitOnLastWindowClosed(!m_manager.isShown());
    return QObject::eventFilter(watched, event);
}

void TrayWindowBinding::showPreferences() {
    // Made once and kept while hidden: one that closes is shown again.
    if (!m_preferences)
        m_preferences = m_openPreferences(&m_window);
    // From the tray, the window may be hidden: Preferences opens on its own then.
    m_preferences->show();
    m_preferences->raise();
    m_preferences->activateWindow();
}
