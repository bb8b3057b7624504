#pragma once

#include "MenuBarSets.h"
#include "model/AppSet.h"
#include "platform/StatusItem.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class NotificationCenter;
class SettingsStore;
class StatusBar;
class TrovendaleViewModel;

// The tray item: its menu lists the recently launched sets and all sets by
// name, launches the one chosen, quits the applications of a set chosen under
// "Quit Apps", brings the window forward and quits. The
// menu is filled from what the view model sends in answer to
// "updateMenuBarSets", posted when the menu is about to open and whenever the
// sets change (some trays never say that the menu opens).
class MenuBarManager : public QObject {
    Q_OBJECT

public:
    // Observes "menuBarSetsUpdated" and puts up the item when "ShowInMenuBar"
    // says so (by default it does).
    MenuBarManager(TrovendaleViewModel& viewModel, SettingsStore& settings,
                   NotificationCenter& notifications, StatusBar& statusBar,
                   QObject* parent = nullptr);
    ~MenuBarManager() override;

    bool isEnabled() const { return m_isEnabled; }
    // Writes "ShowInMenuBar", then puts up a fresh item (replacing any) or
    // takes the item down; also when the value is unchanged.
    void setIsEnabled(bool enabled);
    StatusItem* statusItem() const { return m_statusItem.get(); }
    // Whether a tray shows the item now.
    bool isShown() const;

    void handleViewModelUpdate(const QVariantMap& userInfo);
    void rebuildMenu(const QList<AppSet>& sets);
    // Starts the launch of this copy of the set and returns at once.
    void launchSet(AppSet set);
    // Starts asking the set's applications to quit and returns at once.
    void quitSet(AppSet set);

Q_SIGNALS:
    void isEnabledChanged();
    // "Open Vantorelle", or a click on the icon.
    void openAppRequested();
    void quitRequested();

private:
    void updateStatusItem();
    void menuWillOpen();
    // A line for the set at `position` of one of m_listed's lists, whose command
    // acts on the set found there when chosen.
    enum class ListedAs { recent, byName, quitting };
    StatusItem::MenuEntry setEntry(ListedAs list, qsizetype position);

    QPointer<TrovendaleViewModel> m_viewModel;
    SettingsStore& m_settings;
    NotificationCenter& m_notifications;
    StatusBar& m_statusBar;
    std::unique_ptr<StatusItem> m_statusItem;
    // The sets the menu lists now. The lines' commands name a place in these
    // lists, small enough to be handed over and replaced on every build without
    // copying a set; every build gives each line that stays its new place.
    MenuBarSets m_listed;
    bool m_isEnabled = false;
};
