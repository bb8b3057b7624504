#pragma once

#include <QList>
#include <QString>
#include <QUuid>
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
        // What the line stands for (a set's id), so that a menu set again
        // updates the line in place when its title changes. Lines without
        // one are known by their kind and title.
        QUuid key;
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

    // Makes the menu show these entries. Lines that are there already are
    // kept and updated in place, so that a change of a few entries changes
    // only their lines however long the menu is.
    virtual void setMenu(QList<MenuEntry> entries) = 0;
    // Whether a tray shows the icon now.
    virtual bool isShown() const = 0;
    // Whether a menu set now would be seen by anyone; an item that says no
    // asks for its menu through menuWillOpen once it would be.
    virtual bool wantsMenu() const { return true; }
};
