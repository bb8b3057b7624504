#pragma once

#include "platform/StatusBar.h"

#include <QStringList>

// A tray in memory: it counts the items up now and keeps their menus.
class FakeStatusBar final : public StatusBar {
public:
    class Item final : public StatusItem {
    public:
        Item(FakeStatusBar& bar, Handlers handlers);
        ~Item() override;
        void setMenu(QList<MenuEntry> entries) override;
        bool isShown() const override { return m_bar.m_trayThere; }

        const Handlers& handlers() const { return m_handlers; }
        const QList<MenuEntry>& menu() const { return m_menu; }
        int menuBuilds() const { return m_builds; }
        // Each entry as one line: "-" for a separator, "Title >" for a submenu
        // with its entries indented below it.
        QStringList lines() const;
        // Triggers the command with this title (a submenu's as "All Sets/Name"):
        // false when there is none.
        bool trigger(const QString& path) const;

    private:
        FakeStatusBar& m_bar;
        Handlers m_handlers;
        QList<MenuEntry> m_menu;
        int m_builds = 0;
    };

    std::unique_ptr<StatusItem> addItem(StatusItem::Handlers handlers) override;

    int itemsUp() const { return int(m_items.size()); }
    int itemsMade() const { return m_made; }
    // The item put up last, if it is still up.
    Item* item() const { return m_items.isEmpty() ? nullptr : m_items.last(); }
    void setTrayThere(bool there) { m_trayThere = there; }

private:
    QList<Item*> m_items;
    int m_made = 0;
    bool m_trayThere = true;
};
