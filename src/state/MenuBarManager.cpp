/*
 * Keeps a tray item in step with a stored on/off setting and fills its menu by a round trip of
 * notifications. Posting updateMenuBarSets asks for the sets; the answer comes back as
 * menuBarSetsUpdated, passes through handleViewModelUpdate and ends in rebuildMenu, which takes a
 * snapshot in m_listed and hands the item a whole new menu. The menu's commands hold places in
 * that snapshot, so snapshot and menu have to be replaced together.
 */
#include "MenuBarManager.h"

#include "SetQuitting.h"
#include "TrovendaleViewModel.h"
#include "model/SettingsKeys.h"
#include "platform/NextTurn.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "platform/StatusBar.h"

namespace {
// Takes the set by value so that the coroutine frame owns it; a reference could outlive its target
// once the launch suspends.
QCoro::Task<> launch(TrovendaleViewModel* viewModel, AppSet set) {
    co_await viewModel->launchAppSet(std::move(set));
}
} // namespace

MenuBarManager::MenuBarManager(TrovendaleViewModel& viewModel, SettingsStore& settings,
                               NotificationCenter& notifications, StatusBar& statusBar,
                               QObject* parent)
    : QObject(parent), m_viewModel(&viewModel), m_settings(settings),
      m_notifications(notifications), m_statusBar(statusBar) {
    // Registered before the value is read below, so that settings without the key still show the
    // item.
    m_settings.registerDefaults({{SettingsKeys::showInMenuBar, true}});
    m_notifications.addObserver(Notifications::menuBarSetsUpdated, this,
                                [this](const QVariantMap& info) { handleViewModelUpdate(info); });
    connect(&viewModel, &TrovendaleViewModel::appSetsChanged, this, [this] {
        if (m_statusItem)
            m_notifications.post(Notifications::updateMenuBarSets);
    });
    // Starting reads the stored choice; writing it back would rewrite the
    // settings file, under its lock, at every start.
    m_isEnabled = m_settings.boolValue(SettingsKeys::showInMenuBar);
    updateStatusItem();
}

MenuBarManager::~MenuBarManager() = default;

void MenuBarManager::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    m_settings.setValue(SettingsKeys::showInMenuBar, enabled);
    updateStatusItem();
    Q_EMIT isEnabledChanged();
}

bool MenuBarManager::isShown() const {
    return m_statusItem && m_statusItem->isShown();
}

void MenuBarManager::updateStatusItem() {
    if (!m_isEnabled) {
        // An answer that arrives after this finds no item and stops at the first check in
        // rebuildMenu.
        m_statusItem.reset();
        return;
    }
    // The new item is up before the old one goes: exactly one remains.
    m_statusItem =
        m_statusBar.addItem({[this] { menuWillOpen(); }, [this] { Q_EMIT openAppRequested(); }});
    // Filled at once: a tray that never says the menu opens shows it whole.
    menuWillOpen();
}

void MenuBarManager::menuWillOpen() {
    m_notifications.post(Notifications::updateMenuBarSets);
}

void MenuBarManager::handleViewModelUpdate(const QVariantMap& userInfo) {
    // A missing key gives an invalid QVariant, whose type differs too, so a notification without
    // usable sets leaves the menu as it stands instead of emptying it.
    const QVariant sets = userInfo.value(QStringLiteral("appSets"));
    if (sets.metaType() != QMetaType::fromType<QList<AppSet>>())
        return;
    rebuildMenu(sets.value<QList<AppSet>>());
}

// Reads the title and id from m_listed at once, so rebuildMenu has to fill that first. The
// quitting lines share byName with the full list and differ only in what their command does.
StatusItem::MenuEntry MenuBarManager::setEntry(ListedAs list, qsizetype position) {
    const QList<AppSet>& sets = list == ListedAs::recent ? m_listed.recent : m_listed.byName;
    auto entry =
        StatusItem::MenuEntry::command(sets.at(position).name, [this, list, at = int(position)] {
            const QList<AppSet>& listed =
                list == ListedAs::recent ? m_listed.recent : m_listed.byName;
            // The lists may have shrunk since this line was made: place 4 means nothing in a list
            // that now holds three sets.
            if (at >= listed.size())
                return;
            if (list == ListedAs::quitting)
                quitSet(listed.at(at));
            else
                launchSet(listed.at(at));
        });
    entry.key = sets.at(position).id; // a rename changes the line's title, in place
    return entry;
}

void MenuBarManager::rebuildMenu(const QList<AppSet>& sets) {
    // Without a tray the item asks again once one is there.
    if (!m_statusItem || !m_statusItem->wantsMenu())
        return;
    using Entry = StatusItem::MenuEntry;
    m_listed = MenuBarSets::of(sets);
    QList<Entry> menu;
    for (qsizetype i = 0; i < m_listed.recent.size(); ++i)
        menu.append(setEntry(ListedAs::recent, i));
    // With no sets at all this block vanishes, while the two submenus below are still added,
    // empty.
    if (!m_listed.recent.isEmpty())
        menu.append(Entry::separator());
    QList<Entry> all;
    QList<Entry> quitting;
    all.reserve(m_listed.byName.size());
    quitting.reserve(m_listed.byName.size());
    for (qsizetype i = 0; i < m_listed.byName.size(); ++i) {
        // One set can have up to three lines with the same key, but they sit in different menus:
        // the top level and these two submenus.
        all.append(setEntry(ListedAs::byName, i));
        quitting.append(setEntry(ListedAs::quitting, i));
    }
    menu.append(Entry::submenu(tr("All Sets"), std::move(all)));
    menu.append(Entry::submenu(tr("Quit Apps"), std::move(quitting)));
    menu.append(Entry::separator());
    menu.append(Entry::command(tr("Open Vantorelle"), [this] { Q_EMIT openAppRequested(); }));
    menu.append(Entry::separator());
    menu.append(Entry::command(
        tr("Launch Selected Set"),
        [this] { m_notifications.post(Notifications::launchSelectedSet); },
        QStringLiteral("Ctrl+L")));
    menu.append(Entry::command(
        tr("Preferences..."), [this] { m_notifications.post(Notifications::showPreferences); },
        QStringLiteral("Ctrl+Shift+,")));
    menu.append(Entry::separator());
    menu.append(Entry::command(
        tr("Quit"), [this] { Q_EMIT quitRequested(); }, QStringLiteral("Ctrl+Q")));
    m_statusItem->setMenu(std::move(menu));
}

void MenuBarManager::launchSet(AppSet set) {
    TrovendaleViewModel* viewModel = m_viewModel;
    if (!viewModel)
        return;
    // Nothing of this manager is captured, so the launch does not depend on it still existing on
    // the next turn.
    startOnNextTurn(viewModel, [viewModel, set] { return launch(viewModel, set); });
}

void MenuBarManager::quitSet(AppSet set) {
    if (m_viewModel)
        SetQuitting::start(*m_viewModel, set);
}
