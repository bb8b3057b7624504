/*
 * Keeps status bar menus in memory, so tests can read them as text and trigger their commands.
 * Each item adds itself to its bar's list when made and leaves it when destroyed, so the bar must
 * outlive its items. Menus are searched by titles joined with slashes.
 */
#include "FakeStatusBar.h"

namespace {
// Adds one line per entry and indents a submenu's entries by two more spaces.
void describe(const QList<StatusItem::MenuEntry>& entries, const QString& indent,
              QStringList& lines) {
    for (const auto& entry : entries) {
        switch (entry.kind) {
        case StatusItem::MenuEntry::Kind::separator:
            lines << indent + QStringLiteral("-");
            break;
        case StatusItem::MenuEntry::Kind::submenu:
            lines << indent + entry.title + QStringLiteral(" >");
            describe(entry.entries, indent + QStringLiteral("  "), lines);
            break;
        case StatusItem::MenuEntry::Kind::command:
            lines << indent + entry.title +
                         (entry.shortcut.isEmpty() ? QString()
                                                   : QStringLiteral(" [%1]").arg(entry.shortcut));
            break;
        }
    }
}

// Consumes one title per level, so the path must not be empty. Only a command can end it.
const StatusItem::MenuEntry* find(const QList<StatusItem::MenuEntry>& entries, QStringList path) {
    const QString first = path.takeFirst();
    for (const auto& entry : entries) {
        if (entry.title != first)
            continue;
        if (path.isEmpty())
            return entry.kind == StatusItem::MenuEntry::Kind::command ? &entry : nullptr;
        // The first submenu with this title decides; a later one of the same name isn't tried.
        if (entry.kind == StatusItem::MenuEntry::Kind::submenu)
            return find(entry.entries, path);
    }
    return nullptr;
}
} // namespace

FakeStatusBar::Item::Item(FakeStatusBar& bar, Handlers handlers)
    : m_bar(bar), m_handlers(std::move(handlers)) {
    m_bar.m_items.append(this);
}

FakeStatusBar::Item::~Item() {
    m_bar.m_items.removeOne(this);
}

void FakeStatusBar::Item::setMenu(QList<MenuEntry> entries) {
    m_menu = std::move(entries);
    // Counts every call, even when the menu is unchanged.
    ++m_builds;
}

QStringList FakeStatusBar::Item::lines() const {
    QStringList lines;
    describe(m_menu, {}, lines);
    return lines;
}

bool FakeStatusBar::Item::trigger(const QString& path) const {
    const MenuEntry* entry = find(m_menu, path.split(QLatin1Char('/')));
    // False for an unknown path, a submenu or a command without a handler.
    if (!entry || !entry->triggered)
        return false;
    entry->triggered();
    return true;
}

std::unique_ptr<StatusItem> FakeStatusBar::addItem(StatusItem::Handlers handlers) {
    ++m_made;
    return std::make_unique<Item>(*this, std::move(handlers));
}
