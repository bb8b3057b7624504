#include "TrayStatusItem.h"

#include "ProgramIcon.h"
#include "platform/TrayHost.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

TrayStatusItem::TrayStatusItem(TrayHost& host, Handlers handlers)
    : m_host(host), m_handlers(std::move(handlers)), m_menu(std::make_unique<QMenu>()) {
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        if (m_handlers.menuWillOpen)
            m_handlers.menuWillOpen();
    });
    if (m_host.isPresent())
        showIcon();
    else
        connect(&m_host, &TrayHost::appeared, this, &TrayStatusItem::showIcon);
}

TrayStatusItem::~TrayStatusItem() {
    // Off the tray before its menu goes.
    delete m_icon;
}

bool TrayStatusItem::isShown() const {
    return m_icon && m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayStatusItem::showIcon() {
    if (m_icon)
        return;
    m_icon = new QSystemTrayIcon(ProgramIcon::icon(), this);
    m_icon->setToolTip(tr("Vantorelle"));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // A left click opens the program; the right click opens the menu by itself.
                if (why == QSystemTrayIcon::Trigger && m_handlers.activated)
                    m_handlers.activated();
            });
    m_icon->show();
}

QString TrayStatusItem::menuTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void TrayStatusItem::setMenu(QList<MenuEntry> entries) {
    // The old entries go on the next turn: one of them may be the action
    // being triggered now.
    const QList<QAction*> old = m_menu->actions();
    for (QAction* action : old) {
        m_menu->removeAction(action);
        if (QMenu* submenu = action->menu())
            submenu->deleteLater();
        action->deleteLater();
    }
    fill(*m_menu, entries);
}

void TrayStatusItem::fill(QMenu& menu, const QList<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::separator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::submenu: {
            auto* submenu = new QMenu(menuTitle(entry.title), &menu);
            fill(*submenu, entry.entries);
            menu.addMenu(submenu);
            break;
        }
        case MenuEntry::Kind::command: {
            QAction* action = menu.addAction(menuTitle(entry.title));
            if (!entry.shortcut.isEmpty())
                action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
            connect(action, &QAction::triggered, action, entry.triggered);
            break;
        }
        }
    }
}
