#include "TrayStatusItem.h"

#include "ProgramIcon.h"
#include "TrayMenuLines.h"
#include "platform/TrayHost.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

TrayStatusItem::TrayStatusItem(TrayHost& host, Handlers handlers)
    : m_host(host), m_handlers(std::move(handlers)), m_menu(std::make_unique<QMenu>()),
      m_lines(std::make_unique<TrayMenuLines>(*m_menu)) {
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
    m_lines->show(entries);
}
