#include "TrayStatusItem.h"

#include "ProgramIcon.h"
#include "TrayMenuFill.h"
#include "TrayMenuLines.h"
#include "platform/TrayHost.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {
// Which tray the menu goes to; the toolkit decides once, when the icon is made.
bool menuIsExported = false;

// What a title is after menuTitle() wrote it for an XEmbed tray.
QString unescapedForXEmbed(const QString& title) {
    QString text = title;
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

// Titles written before the toolkit chose the exported menu, written again for it.
void retitle(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            action->setText(TrayStatusItem::menuTitle(unescapedForXEmbed(action->text())));
        if (QMenu* submenu = action->menu())
            retitle(*submenu);
    }
}
} // namespace

TrayStatusItem::TrayStatusItem(TrayHost& host, Handlers handlers)
    : m_host(host), m_handlers(std::move(handlers)), m_menu(std::make_unique<QMenu>()),
      m_lines(std::make_unique<TrayMenuLines>(*m_menu)),
      m_fill(std::make_unique<TrayMenuFill>(*m_menu, *m_lines)) {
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

bool TrayStatusItem::isFilling() const {
    return m_fill->isFilling();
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
    // A menu exported over D-Bus has a platform menu; one an XEmbed tray shows has none.
    if (m_menu->platformMenu() && !menuIsExported) {
        menuIsExported = true;
        retitle(*m_menu);
    }
    // Before the tray first asks for it: whole, but for the long lists.
    if (m_waiting) {
        m_fill->show(std::move(*m_waiting));
        m_waiting.reset();
    } else if (m_handlers.menuWillOpen) {
        m_handlers.menuWillOpen();
    }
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
    if (!menuIsExported) // a QMenu drawn by the toolkit: "&&" is an '&'
        return title.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The exported menu's host takes '_' as the mnemonic mark and "__" as an
    // underscore; the toolkit's exporter turns the first '&' into '_' and
    // passes the others as they are. An '&' put before the first one is the
    // one it turns, and the host shows the one after it.
    title.replace(QLatin1Char('_'), QLatin1String("__"));
    if (const qsizetype ampersand = title.indexOf(QLatin1Char('&')); ampersand >= 0)
        title.insert(ampersand, QLatin1Char('&'));
    return title;
}

void TrayStatusItem::setMenu(QList<MenuEntry> entries) {
    // No one sees a menu before its icon is there, and filling it is dear
    // (the toolkit adds each action in a time that grows with the menu):
    // until then only the latest entries are kept.
    if (!m_icon) {
        m_waiting = std::move(entries);
        return;
    }
    m_fill->show(std::move(entries));
}
