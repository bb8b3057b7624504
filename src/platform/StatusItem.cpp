/*
 * Builds the three kinds of menu line, each filling only the fields its kind uses.
 */
#include "StatusItem.h"

StatusItem::MenuEntry StatusItem::MenuEntry::command(QString title, std::function<void()> triggered,
                                                     QString shortcut) {
    // The kind is left at its default, which is already command.
    MenuEntry entry;
    entry.title = std::move(title);
    entry.triggered = std::move(triggered);
    entry.shortcut = std::move(shortcut);
    return entry;
}

StatusItem::MenuEntry StatusItem::MenuEntry::separator() {
    // Key and title stay empty, so separators are all alike to setMenu().
    MenuEntry entry;
    entry.kind = Kind::separator;
    return entry;
}

StatusItem::MenuEntry StatusItem::MenuEntry::submenu(QString title, QList<MenuEntry> entries) {
    MenuEntry entry;
    entry.kind = Kind::submenu;
    entry.title = std::move(title);
    entry.entries = std::move(entries);
    return entry;
}
