/*
 * Carries out the edits to the list of sets and registers undo steps for many of them. An edit
 * takes the stored-sets guard first and only then looks up positions, since taking it may read the
 * sets again; it changes a copy of the list and hands that to publish, which puts it in the view
 * model and saves it. Undo work runs on a later turn and takes no guard itself: stepUndo holds one
 * for it. A step that changes the sets registers its own opposite, which is what makes redo work.
 */
#include "SetEditing.h"

#include "CopyNames.h"
#include "NameRules.h"
#include "StoredSetsGuard.h"
#include "TrovendaleViewModel.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"
#include "platform/Clock.h"
#include "platform/LogChannel.h"
#include "platform/MenuEntries.h"

#include <QTimer>
#include <algorithm>

SetEditing::SetEditing(TrovendaleViewModel& viewModel)
    : m_viewModel(viewModel), m_services(viewModel.services()) {}

// --- Loading and saving -------------------------------------------------------

bool SetEditing::readStoredSets() {
    QList<AppSet> sets;
    try {
        sets = m_services.storage.load();
    } catch (const AppStorageError& error) {
        // A failed load changes nothing but the error: the list and the selection stay as they
        // were.
        m_viewModel.setError(TrovendaleError::loadFailed(error.description()));
        return false;
    }
    // A selection the new list no longer holds is cleared, and stays so.
    const bool hadSelection = m_viewModel.selectedSetId().has_value();
    m_viewModel.setAppSets(std::move(sets));
    // The local list was moved away above, so the sets are read back from the view model.
    const QList<AppSet> current = m_viewModel.appSets();
    if (!hadSelection && !current.isEmpty())
        m_viewModel.setSelectedSetId(current.first().id);
    return true;
}

// Writes what the view model holds. A failed save returns before the menu entries are touched, so
// that none is made for a set that was not stored.
void SetEditing::saveAppSets() {
    try {
        m_services.storage.save(m_viewModel.appSets());
    } catch (const AppStorageError& error) {
        m_viewModel.setError(TrovendaleError::saveFailed(error.description()));
        return;
    }
    syncMenuEntries();
}

void SetEditing::syncMenuEntries() {
    if (!m_services.menuEntries)
        return;
    // The full list is handed over each time: a deleted set, or one whose flag is off, is simply
    // absent from it. A problem is only logged, since the save is already done by then.
    QList<MenuEntries::Set> shown;
    const QList<AppSet> sets = m_viewModel.appSets();
    for (const AppSet& set : sets) {
        if (set.arrangement.inApplicationsMenu)
            shown.append({set.id, set.name});
    }
    const QString problem = m_services.menuEntries->reconcile(shown);
    if (!problem.isEmpty())
        qCWarning(trovendaleLog).noquote() << "The sets' menu entries:" << problem;
}

// The order matters: saveAppSets takes its list from the view model, so the new one has to be
// there first.
void SetEditing::publish(QList<AppSet> sets) {
    m_viewModel.setAppSets(std::move(sets));
    saveAppSets();
}

// --- Editing ------------------------------------------------------------------

int SetEditing::positionOrReportMissing(const QUuid& id) {
    const int position = m_viewModel.positionOf(id);
    if (position < 0)
        m_viewModel.setError(TrovendaleError::appSetNotFound());
    return position;
}

// Callers need only test for a negative result, which means either that the guard is not held or
// that the id is unknown; only the second sets an error here. Asking for the guard makes them take
// it before they look up a position.
int SetEditing::positionUnderLock(const StoredSetsGuard& guard, const QUuid& id) {
    return guard.held() ? positionOrReportMissing(id) : -1;
}

// The checks run from the guard to the name, the selection and the duplicate; the first that fails
// returns nullopt before the list is touched.
std::optional<AppSet> SetEditing::createAppSet(const QString& name, UndoManager* undoManager,
                                               QList<AppPlacement> placements) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    if (!guard.held())
        return std::nullopt;
    const QString trimmedName = NameRules::trimmed(name);
    if (trimmedName.isEmpty()) {
        m_viewModel.setError(TrovendaleError::emptyName());
        return std::nullopt;
    }
    const QStringList selectedApps = m_viewModel.selectedApps();
    if (selectedApps.isEmpty()) {
        m_viewModel.setError(TrovendaleError::noAppsSelected());
        return std::nullopt;
    }
    QList<AppSet> sets = m_viewModel.appSets();
    if (NameRules::isTaken(trimmedName, sets)) {
        m_viewModel.setError(TrovendaleError::duplicateName(trimmedName));
        return std::nullopt;
    }
    AppSet set = AppSet::create(trimmedName, selectedApps, m_services.clock.now());
    // The caller may pass placements for applications that are not selected. They are dropped, so
    // that the new set holds placements only for its own members.
    placements.removeIf([&selectedApps](const AppPlacement& placement) {
        return !selectedApps.contains(placement.bundleId);
    });
    set.arrangement.placements = std::move(placements);
    sets.append(set);
    publish(std::move(sets));
    // Cleared only once the set is published: the early returns above leave the selection in place
    // for another try.
    m_viewModel.setSelectedApps({});
    registerUndoTask(undoManager, tr("New Set"), [this, id = set.id](UndoManager* manager) {
        return undoCreation(manager, id);
    });
    return set;
}

void SetEditing::deleteAppSets(const QSet<int>& positions) {
    // The sets at these positions now, wherever reading them again puts them.
    const QList<AppSet> before = m_viewModel.appSets();
    QList<QUuid> ids;
    for (int position : positions) {
        if (position >= 0 && position < before.size())
            ids.append(before.at(position).id);
    }
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    if (!guard.held())
        return;
    // Back from ids to positions in the list as it is under the guard. A set chosen at 1 that now
    // stands at 2 is deleted at 2, and one already gone is skipped.
    QSet<int> current;
    for (const QUuid& id : ids) {
        if (const int position = m_viewModel.positionOf(id); position >= 0)
            current.insert(position);
    }
    deleteSets(current, m_services.undoManager);
}

// Shared by the direct deletion and by undo steps, so it takes no guard; the caller must see to
// that.
void SetEditing::deleteSets(const QSet<int>& positions, UndoManager* undoManager) {
    const QList<AppSet> sets = m_viewModel.appSets();
    // A QSet has no order of its own. Sorting makes `removed` ascend, which undoDeletion relies on
    // when it puts the sets back.
    QList<int> ascending(positions.begin(), positions.end());
    std::sort(ascending.begin(), ascending.end());
    QList<QPair<int, AppSet>> removed;
    for (int position : ascending) {
        if (position >= 0 && position < sets.size())
            removed.append({position, sets.at(position)});
    }
    QList<AppSet> remaining;
    for (int i = 0; i < sets.size(); ++i) {
        if (!positions.contains(i))
            remaining.append(sets.at(i));
    }
    // The new list clears a selection it no longer holds.
    publish(std::move(remaining));
    // The removed sets are captured whole, with their positions, because the published list no
    // longer holds them.
    registerUndoTask(
        undoManager, removed.size() > 1 ? tr("Delete Sets") : tr("Delete Set"),
        [this, removed](UndoManager* manager) { return undoDeletion(manager, removed); });
}

QCoro::Task<> SetEditing::undoDeletion(UndoManager* undoManager,
                                       QList<QPair<int, AppSet>> removed) {
    // Ascending former positions: each set goes back exactly where it was.
    QList<AppSet> sets = m_viewModel.appSets();
    QList<QUuid> restored;
    QStringList renamed;
    // From A B C D with 1 and 2 removed, A D is left: B goes in at 1, then C at 2, and the old
    // order is back. The other way round C would land after D and stay there.
    for (auto [position, set] : removed) {
        if (m_viewModel.positionOf(set.id) >= 0)
            continue; // back already
        // Another process may have taken the name since: the set comes back
        // as a copy would be named, so that names stay unique.
        if (const QString name = freeName(set.name, set.id, sets); name != set.name) {
            set.name = name;
            renamed.append(name);
        }
        // The clamp is for a list that has become shorter: position 5 among two sets appends.
        // Later rounds check their names against this growing list, so sets restored together
        // cannot clash either.
        sets.insert(std::min<qsizetype>(position, sets.size()), set);
        restored.append(set.id);
    }
    // Nothing came back, so there is nothing to save and no opposite step to register.
    if (restored.isEmpty())
        co_return;
    publish(std::move(sets));
    if (!renamed.isEmpty())
        m_viewModel.setError(TrovendaleError::restoredUnderNewName(renamed));
    registerUndoTask(
        undoManager, restored.size() > 1 ? tr("Delete Sets") : tr("Delete Set"),
        [this, restored](UndoManager* manager) { return deleteAgain(manager, restored); });
}

// Serves both to redo a deletion and to undo an import. The ids are looked up afresh, since
// positions may have moved in the meantime; ids no longer present are passed over.
QCoro::Task<> SetEditing::deleteAgain(UndoManager* undoManager, QList<QUuid> ids) {
    // One pass over the sets however many were imported.
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    const QList<AppSet> sets = m_viewModel.appSets();
    QSet<int> positions;
    for (int position = 0; position < sets.size(); ++position) {
        if (wanted.contains(sets.at(position).id))
            positions.insert(position);
    }
    if (!positions.isEmpty())
        deleteSets(positions, undoManager);
    co_return;
}

void SetEditing::duplicateAppSet(const AppSet& set, UndoManager* undoManager) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    if (!guard.held())
        return;
    QList<AppSet> sets = m_viewModel.appSets();
    // The name is worked out from the list read under the guard, so it is unique among the sets
    // held at this moment.
    const AppSet copy = AppSet::create(NameRules::uniqueCopyName(set.name, sets), set.applications,
                                       m_services.clock.now(), set.launchConfigs);
    sets.append(copy);
    publish(std::move(sets));
    registerUndoTask(undoManager, tr("Duplicate Set"), [this, id = copy.id](UndoManager* manager) {
        return undoCreation(manager, id);
    });
}

// Without a manager the edit stands but cannot be undone. `work` is given the manager when it
// runs, so that it can register the opposite step there.
void SetEditing::registerUndoTask(UndoManager* undoManager, const QString& actionName,
                                  UndoManager::DeferredWork work) {
    // Undo steps happen just after the undo command returns, on the next turn.
    if (undoManager)
        undoManager->registerUndoOnNextTurn(actionName, this, std::move(work));
}

QCoro::Task<> SetEditing::undoCreation(UndoManager* undoManager, QUuid createdId) {
    // The created set, wherever it is now; nothing if it is already gone.
    const int position = m_viewModel.positionOf(createdId);
    // deleteSets captures the set as it is now, so edits made since its creation come back with a
    // redo.
    if (position >= 0)
        deleteSets({position}, undoManager);
    co_return;
}

// All or nothing: the sets are gathered in local lists, and one empty name returns before publish,
// leaving the view model's list as it was. The result holds the sets as stored, with the names and
// ids they were given here.
QList<AppSet> SetEditing::importAppSets(QList<AppSet> sets, UndoManager* undoManager) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    if (!guard.held())
        return {};
    QList<AppSet> all = m_viewModel.appSets();
    QList<AppSet> imported;
    QList<QUuid> ids;
    // Names looked up, not searched for: a file may hold a hundred thousand sets.
    CopyNames names(all);
    all.reserve(all.size() + sets.size());
    for (AppSet set : sets) {
        const QString name = NameRules::trimmed(set.name);
        if (name.isEmpty()) {
            m_viewModel.setError(TrovendaleError::emptyName());
            return {};
        }
        set.name = names.take(name);
        // A fresh id, so that importing one file twice, or a file made from sets still in the
        // list, does not give two sets the same id.
        set.id = QUuid::createUuid();
        // The rules every edit keeps, whatever wrote the file: no application
        // twice, one configuration per application.
        set.applications.removeDuplicates();
        QSet<QString> configured;
        set.launchConfigs.removeIf([&configured](const AppLaunchConfig& config) {
            // Asked before the insert below, or every configuration would count as a repeat. The
            // first one for an application wins: of a, b, a the third is dropped.
            const bool repeat = configured.contains(config.bundleId);
            configured.insert(config.bundleId);
            return repeat;
        });
        all.append(set);
        imported.append(set);
        ids.append(set.id);
    }
    if (imported.isEmpty())
        return {};
    publish(std::move(all));
    registerUndoTask(undoManager, imported.size() > 1 ? tr("Import Sets") : tr("Import Set"),
                     [this, ids](UndoManager* manager) { return deleteAgain(manager, ids); });
    return imported;
}

bool SetEditing::renameAppSet(const QUuid& id, const QString& newName) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    return guard.held() && renameSet(id, newName, m_services.undoManager);
}

// Also the path of an undone rename, so it takes no guard itself, and undoing registers a rename
// in the other direction.
bool SetEditing::renameSet(const QUuid& id, const QString& newName, UndoManager* undoManager) {
    if (std::optional<TrovendaleError> problem = renameProblem(id, newName)) {
        m_viewModel.setError(std::move(problem));
        return false;
    }
    const QString trimmedName = NameRules::trimmed(newName);
    // renameProblem has already ruled out an unknown id, so the position can be used as an index.
    const int position = m_viewModel.positionOf(id);
    QList<AppSet> sets = m_viewModel.appSets();
    const QString oldName = sets[position].name;
    sets[position].name = trimmedName;
    publish(std::move(sets));
    registerUndoTask(undoManager, tr("Rename Set"), [this, id, oldName](UndoManager* manager) {
        return renameBack(manager, id, oldName);
    });
    return true;
}

// The name is checked before the id, so an empty name is reported as such even when the set is
// gone. The set's own id is excepted: changing "Work" to " Work " is no clash with itself.
std::optional<TrovendaleError> SetEditing::renameProblem(const QUuid& id,
                                                         const QString& newName) const {
    const QString trimmedName = NameRules::trimmed(newName);
    if (trimmedName.isEmpty())
        return TrovendaleError::emptyName();
    if (NameRules::isTaken(trimmedName, m_viewModel.appSets(), id))
        return TrovendaleError::duplicateName(trimmedName);
    if (m_viewModel.positionOf(id) < 0)
        return TrovendaleError::appSetNotFound();
    return std::nullopt;
}

QCoro::Task<> SetEditing::renameBack(UndoManager* undoManager, QUuid id, QString oldName) {
    const QString name = freeName(oldName, id, m_viewModel.appSets());
    renameSet(id, name, undoManager);
    // Reported only if the set still exists; otherwise the error renameSet has set for the missing
    // set is left standing.
    if (name != oldName && m_viewModel.positionOf(id) >= 0)
        m_viewModel.setError(TrovendaleError::restoredUnderNewName({name}));
    co_return;
}

// The set itself is left out, so its own current name does not count as taken. If another set is
// called "Work" and no numbered copies exist, the result is "Work 2".
QString SetEditing::freeName(const QString& name, const QUuid& id, const QList<AppSet>& sets) {
    QList<AppSet> others = sets;
    others.removeIf([&id](const AppSet& other) { return other.id == id; });
    return NameRules::isTaken(name, others) ? NameRules::uniqueCopyName(name, others) : name;
}

bool SetEditing::addApplications(const QUuid& id, const QStringList& bundleIds) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return false;
    QList<AppSet> sets = m_viewModel.appSets();
    // A reference into the local copy, not to be used once `sets` is moved into publish. The old
    // lists are copied out first for the undo step.
    AppSet& set = sets[position];
    const QStringList oldApplications = set.applications;
    const QList<AppLaunchConfig> oldConfigs = set.launchConfigs;
    QStringList added;
    // Leaves out members and repeats within the request: a set holding a, asked to add a, b, b,
    // gets only b.
    for (const auto& bundleId : bundleIds) {
        if (!oldApplications.contains(bundleId) && !added.contains(bundleId))
            added.append(bundleId);
    }
    set.applications.append(added);
    // A configuration may be stored for an application that was no member. Dropping it lets a
    // newly added application start without an old one.
    set.launchConfigs.removeIf(
        [&added](const AppLaunchConfig& config) { return added.contains(config.bundleId); });
    publish(std::move(sets));
    m_viewModel.setSelectedApps({});
    Q_EMIT m_viewModel.objectWillChange();
    registerContentsUndo(tr("Add Applications"), id, oldApplications, oldConfigs,
                         m_services.undoManager);
    return true;
}

void SetEditing::removeApplication(const QString& bundleId, const QUuid& id) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_viewModel.appSets();
    AppSet& set = sets[position];
    // Removing takes the application's configuration along, so undo needs both lists; the full
    // list also brings back its place in the order.
    const QStringList oldApplications = set.applications;
    const QList<AppLaunchConfig> oldConfigs = set.launchConfigs;
    set.applications.removeAll(bundleId);
    set.launchConfigs.removeIf(
        [&bundleId](const AppLaunchConfig& config) { return config.bundleId == bundleId; });
    publish(std::move(sets));
    m_viewModel.setSelectedApps({});
    Q_EMIT m_viewModel.objectWillChange();
    registerContentsUndo(tr("Remove Application"), id, oldApplications, oldConfigs,
                         m_services.undoManager);
}

// Captures both lists whole instead of the difference, so one step can undo adding, removing and
// reordering alike. The action name travels along so that redo carries the same title.
void SetEditing::registerContentsUndo(const QString& actionName, const QUuid& id,
                                      const QStringList& applications,
                                      const QList<AppLaunchConfig>& launchConfigs,
                                      UndoManager* undoManager) {
    registerUndoTask(undoManager, actionName,
                     [this, actionName, id, applications, launchConfigs](UndoManager* manager) {
                         return restoreContents(manager, actionName, id, applications,
                                                launchConfigs);
                     });
}

QCoro::Task<> SetEditing::restoreContents(UndoManager* undoManager, QString actionName, QUuid id,
                                          QStringList applications,
                                          QList<AppLaunchConfig> launchConfigs) {
    // Found by id: positions move with every deletion in between. A set that
    // is gone is left alone.
    const int position = m_viewModel.positionOf(id);
    if (position < 0)
        co_return;
    QList<AppSet> sets = m_viewModel.appSets();
    AppSet& set = sets[position];
    // What is replaced here becomes the content of the opposite step, so undo and redo swap the
    // two states back and forth.
    const QStringList replacedApplications = std::exchange(set.applications, applications);
    const QList<AppLaunchConfig> replacedConfigs = std::exchange(set.launchConfigs, launchConfigs);
    publish(std::move(sets));
    registerContentsUndo(actionName, id, replacedApplications, replacedConfigs, undoManager);
}

void SetEditing::saveLaunchConfig(const AppLaunchConfig& config, const QUuid& id) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    if (!guard.held())
        return;
    const int position = m_viewModel.positionOf(id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_viewModel.appSets();
    QList<AppLaunchConfig>& configs = sets[position].launchConfigs;
    // The old configuration goes before the new one is appended, which keeps one per application;
    // a changed one therefore moves to the end.
    configs.removeIf([&config](const AppLaunchConfig& c) { return c.bundleId == config.bundleId; });
    configs.append(config);
    publish(std::move(sets));
}

void SetEditing::saveArrangement(const QUuid& id, SetArrangement arrangement) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_viewModel.appSets();
    // The arrangement is replaced whole. The save in publish then also brings the menu entries in
    // line with its inApplicationsMenu flag.
    sets[position].arrangement = std::move(arrangement);
    publish(std::move(sets));
}

void SetEditing::setLaunchOrder(const QUuid& id, AppSet::LaunchOrder order) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_viewModel.appSets();
    sets[position].launchOrder = order;
    sets[position].storedLaunchOrder.reset();
    publish(std::move(sets));
}

bool SetEditing::reorderApplications(const QUuid& id, QStringList applications) {
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return false;
    QList<AppSet> sets = m_viewModel.appSets();
    AppSet& set = sets[position];
    // Only a rearrangement of the present members is accepted. Sorted copies are compared, so with
    // a, b, c held, c, a, b passes, while a missing, extra or repeated ID returns false before
    // anything is published.
    QStringList wanted = applications;
    QStringList held = set.applications;
    wanted.sort();
    held.sort();
    if (wanted != held)
        return false;
    const QStringList oldApplications = set.applications;
    // Reordering leaves the configurations alone, but restoreContents sets both lists, so they
    // have to be passed along.
    const QList<AppLaunchConfig> launchConfigs = set.launchConfigs;
    set.applications = std::move(applications);
    publish(std::move(sets));
    registerContentsUndo(tr("Reorder Applications"), id, oldApplications, launchConfigs,
                         m_services.undoManager);
    return true;
}

// The step is a pointer to a member function, so undo and redo can share this path. Without the
// guard the step is not taken at all, and the undo manager is left untouched.
void SetEditing::stepUndo(UndoManager& undoManager, void (UndoManager::*step)()) {
    StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel);
    if (!guard.held())
        return;
    (undoManager.*step)();
    // The step's work runs on the next turn, queued just now: the lock is
    // let go in the turn after it, so that its save is made under the lock.
    auto kept = std::make_shared<StoredSetsGuard>(std::move(guard));
    // The empty lambda is there to own the guard: the local pointer goes when this function
    // returns, and its copy is then the last holder until the timer has fired.
    QTimer::singleShot(0, this, [kept] {});
}
