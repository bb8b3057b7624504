#pragma once

#include "platform/StatusItem.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class TrayHost;
class TrayMenuFill;
class TrayMenuLines;

// A status item as a QSystemTrayIcon with a QMenu. The icon is made only
// once the desktop has a tray: the toolkit decides at its first tray call
// which kind of tray it talks to, for the rest of the process.
class TrayStatusItem final : public QObject, public StatusItem {
    Q_OBJECT

public:
    TrayStatusItem(TrayHost& host, Handlers handlers);
    ~TrayStatusItem() override;

    void setMenu(QList<MenuEntry> entries) override;
    bool isShown() const override;
    bool wantsMenu() const override { return m_icon != nullptr; }

    // Filled once the icon is made, its long lists over the next turns.
    QMenu* menu() const { return m_menu.get(); }
    // Whether the long lists are still growing.
    bool isFilling() const;
    // None until a tray is there.
    QSystemTrayIcon* icon() const { return m_icon; }

    // Names as menu titles, shown as written (no '&' or '_' taken for a
    // mnemonic), for the kind of tray the menu goes to.
    static QString menuTitle(const QString& text);

private:
    void showIcon();

    TrayHost& m_host;
    Handlers m_handlers;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<TrayMenuLines> m_lines;
    std::unique_ptr<TrayMenuFill> m_fill;
    std::optional<QList<MenuEntry>> m_waiting; // the menu to show once the icon is made
    QSystemTrayIcon* m_icon = nullptr;
};
