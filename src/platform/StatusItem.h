#pragma once

#include <QList>
#include <QString>
#include <functional>

// An icon in the desktop's tray with a menu; it leaves the tray when destroyed.
class StatusItem {
public:
    // One line of the item's menu: a command, a separator or a submenu.
    struct MenuEntry {
        enum class Kind { command, separator, submenu };

        static MenuEntry command(QString title, std::function<void()> triggered,
                                 QString shortcut = {});
        static MenuEntry separator();
        static MenuEntry submenu(QString title, QList<MenuEntry> entries);

        Kind kind = Kind::command;
        QString title;
        QString shortcut; // key text in portable form ("Ctrl+Q"); none when empty
        std::function<void()> triggered;
        QList<MenuEntry> entries; // of a submenu
    };

    // What the desktop tells the item.
    struct Handlers {
        std::function<void()> menuWillOpen;
        std::function<void()> activated; // the icon itself was clicked
    };

    virtual ~StatusItem() = default;

    // Replaces every entry of the menu.
    virtual void setMenu(QList<MenuEntry> entries) = 0;
    // Whether a tray shows the icon now.
    virtual bool isShown() const = 0;
};
