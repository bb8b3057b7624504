#pragma once

#include "TrovendaleError.h"
#include "ViewModelServices.h"
#include "model/AppInfo.h"
#include "model/AppSet.h"
#include "platform/UndoManager.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class CatalogLoader;
class SetEditing;
class SetRunner;

// The program's single source of state: the sets, the catalogue, the
// selection, the dialog flags, launch progress and the last error. Every
// assignment to a published field emits its signal and objectWillChange(),
// also when the value is unchanged. The work behind the fields is done by
// its parts: SetEditing (the sets as stored, their edits and undo),
// CatalogLoader (the catalogue's cache, scans and rescans) and SetRunner
// (launching and quitting sets).
class TrovendaleViewModel : public QObject {
    Q_OBJECT

public:
    explicit TrovendaleViewModel(const ViewModelServices& services, QObject* parent = nullptr);
    ~TrovendaleViewModel() override;

    // Published fields. The getters hand out copies (Qt's containers share
    // their data, so a copy is cheap): every edit replaces the list, so a
    // reference into it would not survive the next change.
    QList<AppSet> appSets() const { return m_appSets; }
    void setAppSets(QList<AppSet> sets);
    // The set with this id in the current list, if there is one.
    std::optional<AppSet> appSet(const QUuid& id) const;
    // The set of exactly this name; none, with the not-found error, otherwise.
    std::optional<AppSet> appSetNamed(const QString& name);
    // Its position in the current list, or -1.
    int positionOf(const QUuid& id) const;
    // The applications ticked in a picker, in the order they were ticked.
    QStringList selectedApps() const { return m_selectedApps; }
    void setSelectedApps(QStringList apps);
    void toggleSelectedApp(const QString& bundleId);
    QList<AppInfo> installedApps() const { return m_installedApps; }
    void setInstalledApps(QList<AppInfo> apps);
    // The installed applications among these IDs: from the catalogue, or,
    // while it is not known yet (a command that does not show it, or the first
    // scan still running), from their own entries: a launch reads neither the
    // cache nor every entry, and an answer does not depend on the scan's pace.
    QList<AppInfo> installedAppsAmong(const QStringList& bundleIds) const;
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    std::optional<TrovendaleError> error() const { return m_error; }
    void setError(std::optional<TrovendaleError> error);
    // The selection is the set's id: every reader finds the set as the list
    // holds it now. A set that leaves the list clears the selection.
    std::optional<QUuid> selectedSetId() const { return m_selectedSetId; }
    void setSelectedSetId(std::optional<QUuid> id);
    // The selected set as it is now, if any.
    std::optional<AppSet> selectedSet() const;
    // Selects the set with that set's id (none when it is not in the list).
    void setSelectedSet(const std::optional<AppSet>& set);
    // The application the running launches began most recently (SetRunner).
    std::optional<QString> launchingAppName() const { return m_launchingAppName; }
    std::optional<AppSet> editingSet() const { return m_editingSet; }
    void setEditingSet(std::optional<AppSet> set);
    bool showingAppPicker() const { return m_showingAppPicker; }
    void setShowingAppPicker(bool showing);
    std::optional<AppSet> setToDelete() const { return m_setToDelete; }
    void setSetToDelete(std::optional<AppSet> set);
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    // Also writes "hasLaunched" = !firstLaunch.
    void setIsFirstLaunch(bool firstLaunch);

    UndoManager* undoManager() const { return m_services.undoManager; }

    // Reads the stored sets again.
    void loadAppSets();
    // Makes the sets' entries in the desktop's application menu those of the
    // sets that ask for one (after every save, and once at the window's start).
    void syncMenuEntries();
    // Reads the sets again when another process saved them since, under the
    // settings' change lock. False when another process holds the lock: the
    // caller tries again later.
    bool reloadChangedSets();

    // Editing (SetEditing). The arguments are taken by value: a caller may pass a value
    // read from this object, which the operation itself replaces. Each edit
    // holds the settings' change lock (one more hold when this process has it
    // already) and starts from the sets as stored now, so that another
    // process's save is kept; without the lock it changes nothing, and the
    // error says why.
    // The set of the selected applications, with those of the placements
    // that are for one of them.
    std::optional<AppSet> createAppSet(QString name, UndoManager* undoManager,
                                       QList<AppPlacement> placements = {});
    void deleteAppSets(QSet<int> positions);
    void duplicateAppSet(AppSet set, UndoManager* undoManager);
    // Appends sets from elsewhere (files of sets) with fresh ids, under their
    // trimmed names where free and copy names where taken; undoable as one
    // step. Nothing is added when a name is empty. The sets as added.
    QList<AppSet> importAppSets(QList<AppSet> sets, UndoManager* undoManager);
    bool renameAppSet(QUuid id, QString newName);
    // Why renameAppSet would refuse that name, published nowhere: a sheet
    // shows it beside the name the user typed.
    std::optional<TrovendaleError> renameProblem(const QUuid& id, const QString& newName) const;
    bool addApplications(QUuid id, QStringList bundleIds);
    void removeApplication(QString bundleId, QUuid id);
    void saveLaunchConfig(AppLaunchConfig config, QUuid id);
    // Replaces the set's placements and options of its arrangement, and saves.
    void saveArrangement(QUuid id, SetArrangement arrangement);
    void setLaunchOrder(QUuid id, AppSet::LaunchOrder order);
    // Puts the set's applications in the given order, undoably. False, with
    // nothing changed, unless `applications` holds the set's applications.
    bool reorderApplications(QUuid id, QStringList applications);
    // Runs UndoManager::undo or ::redo under the lock, over the sets as stored
    // now; a step that cannot have the lock stays on its stack.
    void stepUndo(UndoManager& undoManager, void (UndoManager::*step)());

    // Launching and quitting (SetRunner). Launches may overlap; each is given up when the view
    // model goes away or the program quits, and then ends at once. A caller that awaits it must not
    // touch the view model afterwards unless it knows the view model is still there. Each is
    // stamped first: the set's lastLaunchDate, saved under the settings' change lock into the sets
    // as stored now.
    QCoro::Task<> launchAppSet(AppSet set);

    // Quitting: asks the set's running applications to close as the desktop
    // would (SetQuitSequence); those still running afterwards are published
    // as appsStillRunning, by name. Gives their identifiers. A set that is
    // being quit already is left to that run.
    QCoro::Task<QStringList> quitAppSet(AppSet set);
    bool isQuitting(const QUuid& id) const;

    // The catalogue (CatalogLoader): scans unless the cache is fresh.
    QCoro::Task<> loadInstalledApps();
    // The next load scans, whatever the cache's age, here and at the next start.
    void forgetCatalogueUpdateTime();
    // Done when every cache write asked so far has ended.
    QCoro::Task<> catalogueCacheWritten();

    const ViewModelServices& services() const { return m_services; }

Q_SIGNALS:
    // Emitted before every published field changes. Nothing in the program
    // connects to it (each view follows the field's own signal); it stays as
    // the one catch-all for an observer that wants every change.
    void objectWillChange();
    void appSetsChanged();
    void selectedAppsChanged();
    void installedAppsChanged();
    void isLoadingChanged();
    void errorChanged();
    void selectedSetChanged();
    void launchingAppNameChanged();
    void editingSetChanged();
    void showingAppPickerChanged();
    void setToDeleteChanged();
    void isFirstLaunchChanged();
    void quittingChanged();
    // Something went wrong that costs the user nothing they asked for (a
    // cache that could not be written): told, never published as the error.
    void warned(const QString& text);

private:
    // Observer of "updateMenuBarSets".
    void updateMenuBar();
    // Publishes the store's last write error as a failed save.
    void reportFailedWrite();
    void setLaunchingAppName(std::optional<QString> name);

    ViewModelServices m_services;
    std::unique_ptr<SetEditing> m_editing;    // the sets as stored, their edits and undo
    std::unique_ptr<CatalogLoader> m_catalog; // the catalogue's cache, scans and rescans
    std::unique_ptr<SetRunner> m_runner;      // launches and quits; let go first

    QList<AppSet> m_appSets;
    mutable QHash<QUuid, int> m_positions; // of m_appSets by id, made at the first lookup
    QStringList m_selectedApps;
    QList<AppInfo> m_installedApps;
    bool m_isLoading = false;
    std::optional<TrovendaleError> m_error;
    std::optional<QUuid> m_selectedSetId;
    std::optional<QString> m_launchingAppName;
    std::optional<AppSet> m_editingSet;
    bool m_showingAppPicker = false;
    std::optional<AppSet> m_setToDelete;
    bool m_isFirstLaunch = true;
};
