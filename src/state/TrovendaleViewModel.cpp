#include "TrovendaleViewModel.h"

#include "CatalogCacheWriter.h"
#include "CatalogScanQueue.h"
#include "CopyNames.h"
#include "NameRules.h"
#include "SetLaunchSequence.h"
#include "SetQuitSequence.h"
#include "StoredSetsGuard.h"
#include "catalog/CatalogSource.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"
#include "model/CachedAppInfos.h"
#include "model/DecodingError.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "platform/LogChannel.h"
#include "platform/MenuEntries.h"
#include "platform/NextTurn.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsLocking.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

using namespace std::chrono_literals;

namespace {
constexpr double catalogLifetimeSeconds = 3600.0;
constexpr auto folderChangeDelay = 1s;

double secondsSinceEpoch(const QDateTime& time) {
    return time.toMSecsSinceEpoch() / 1000.0;
}
} // namespace

TrovendaleViewModel::TrovendaleViewModel(const ViewModelServices& services, QObject* parent)
    : QObject(parent), m_services(services) {
    SettingsStore& settings = m_services.settings;
    const bool hasLaunchedStored = settings.contains(SettingsKeys::hasLaunched);
    m_isFirstLaunch = !settings.boolValue(SettingsKeys::hasLaunched);

    const bool loaded = readStoredSets();
    // Sets written from outside while "hasLaunched" was never set: not a first
    // start, and nothing of theirs is overwritten.
    if (!hasLaunchedStored && (!loaded || !m_appSets.isEmpty()))
        m_isFirstLaunch = false;
    if (m_services.saveAtFirstStart && m_isFirstLaunch && loaded && m_appSets.isEmpty())
        saveAppSets();

    if (services.readCatalogueCacheAtStart)
        loadCachedInstalledApps();
    m_cacheWriter = std::make_unique<CatalogCacheWriter>(settings);
    connect(m_cacheWriter.get(), &CatalogCacheWriter::writeFailed, this,
            &TrovendaleViewModel::warnOfFailedCacheWrite);
    m_services.notifications.addObserver(Notifications::updateMenuBarSets, this,
                                         [this](const QVariantMap&) { updateMenuBar(); });
    setUpFileWatcher();
    if (m_services.refreshCatalogAtStartUp && m_services.catalog)
        startOnNextTurn(this, [this] { return loadInstalledApps(); });
    if (const QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TrovendaleViewModel::cancelLaunches);
}

TrovendaleViewModel::~TrovendaleViewModel() {
    // The launches end now, while everything they used is still whole.
    m_launchCancellation.cancel();
}

// --- Published fields ---------------------------------------------------------

void TrovendaleViewModel::setAppSets(QList<AppSet> sets) {
    Q_EMIT objectWillChange();
    m_appSets = std::move(sets);
    m_positions.clear();
    Q_EMIT appSetsChanged();
    // After the new list is out: a slot that follows the selection must not
    // find the gone set still published.
    if (m_selectedSetId && positionOf(*m_selectedSetId) < 0)
        setSelectedSetId(std::nullopt);
}

void TrovendaleViewModel::setSelectedApps(QStringList apps) {
    Q_EMIT objectWillChange();
    apps.removeDuplicates();
    m_selectedApps = std::move(apps);
    Q_EMIT selectedAppsChanged();
}

void TrovendaleViewModel::toggleSelectedApp(const QString& bundleId) {
    QStringList apps = m_selectedApps;
    if (!apps.removeOne(bundleId))
        apps.append(bundleId);
    setSelectedApps(apps);
}

void TrovendaleViewModel::setInstalledApps(QList<AppInfo> apps) {
    Q_EMIT objectWillChange();
    m_installedApps = std::move(apps);
    Q_EMIT installedAppsChanged();
}

void TrovendaleViewModel::setIsLoading(bool loading) {
    Q_EMIT objectWillChange();
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void TrovendaleViewModel::setError(std::optional<TrovendaleError> error) {
    Q_EMIT objectWillChange();
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

std::optional<AppSet> TrovendaleViewModel::selectedSet() const {
    if (!m_selectedSetId)
        return std::nullopt;
    return appSet(*m_selectedSetId);
}

void TrovendaleViewModel::setSelectedSet(const std::optional<AppSet>& set) {
    setSelectedSetId(set ? std::optional<QUuid>(set->id) : std::nullopt);
}

void TrovendaleViewModel::setSelectedSetId(std::optional<QUuid> id) {
    if (id && positionOf(*id) < 0)
        id.reset(); // only a set in the list can be selected
    Q_EMIT objectWillChange();
    const bool differs = m_selectedSetId != id;
    m_selectedSetId = id;
    Q_EMIT selectedSetChanged();
    if (differs)
        Q_EMIT objectWillChange();
}

void TrovendaleViewModel::setLaunchingAppName(std::optional<QString> name) {
    Q_EMIT objectWillChange();
    m_launchingAppName = std::move(name);
    Q_EMIT launchingAppNameChanged();
}

void TrovendaleViewModel::setEditingSet(std::optional<AppSet> set) {
    Q_EMIT objectWillChange();
    m_editingSet = std::move(set);
    Q_EMIT editingSetChanged();
}

void TrovendaleViewModel::setShowingAppPicker(bool showing) {
    Q_EMIT objectWillChange();
    m_showingAppPicker = showing;
    Q_EMIT showingAppPickerChanged();
}

void TrovendaleViewModel::setSetToDelete(std::optional<AppSet> set) {
    Q_EMIT objectWillChange();
    m_setToDelete = std::move(set);
    Q_EMIT setToDeleteChanged();
}

void TrovendaleViewModel::setIsFirstLaunch(bool firstLaunch) {
    Q_EMIT objectWillChange();
    m_isFirstLaunch = firstLaunch;
    if (!m_services.settings.setValue(SettingsKeys::hasLaunched, !firstLaunch))
        reportFailedWrite();
    Q_EMIT isFirstLaunchChanged();
}

// --- Loading and saving -------------------------------------------------------

void TrovendaleViewModel::loadAppSets() {
    readStoredSets();
}

bool TrovendaleViewModel::readStoredSets() {
    QList<AppSet> sets;
    try {
        sets = m_services.storage.load();
    } catch (const AppStorageError& error) {
        setError(TrovendaleError::loadFailed(error.description()));
        return false;
    }
    // A selection the new list no longer holds is cleared, and stays so.
    const bool hadSelection = m_selectedSetId.has_value();
    setAppSets(std::move(sets));
    if (!hadSelection && !m_appSets.isEmpty())
        setSelectedSetId(m_appSets.first().id);
    return true;
}

bool TrovendaleViewModel::reloadChangedSets() {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this, true);
    return !guard.busy();
}

void TrovendaleViewModel::saveAppSets() {
    try {
        m_services.storage.save(m_appSets);
    } catch (const AppStorageError& error) {
        setError(TrovendaleError::saveFailed(error.description()));
        return;
    }
    syncMenuEntries();
}

void TrovendaleViewModel::syncMenuEntries() {
    if (!m_services.menuEntries)
        return;
    QList<MenuEntries::Set> shown;
    for (const AppSet& set : std::as_const(m_appSets)) {
        if (set.arrangement.inApplicationsMenu)
            shown.append({set.id, set.name});
    }
    const QString problem = m_services.menuEntries->reconcile(shown);
    if (!problem.isEmpty())
        qCWarning(trovendaleLog).noquote() << "The sets' menu entries:" << problem;
}

void TrovendaleViewModel::reportFailedWrite() {
    setError(TrovendaleError::saveFailed(AppStorageError(AppStorageError::Kind::persistenceFailed,
                                                         m_services.settings.lastWriteError())
                                             .description()));
}

QCoro::Task<bool> TrovendaleViewModel::stampLaunch(QUuid id) {
    QPointer<TrovendaleViewModel> self(this);
    const LockAttempt held = co_await lockSettingsForChanges(m_services.settings, m_services.clock);
    if (!self)
        co_return false;
    if (!held.lock) {
        setError(TrovendaleError::saveFailed(
            AppStorageError(AppStorageError::Kind::persistenceFailed, held.error).description()));
        co_return false;
    }
    // Another process may have saved since the sets were read: the stamp goes
    // into what is stored now, so that none of its changes is overwritten.
    if (m_services.storage.changedSinceLoad() && !readStoredSets())
        co_return false;
    const int position = positionOf(id);
    if (position < 0)
        co_return false;
    QList<AppSet> sets = m_appSets;
    sets[position].lastLaunchDate = m_services.clock.now();
    setAppSets(std::move(sets));
    saveAppSets();
    co_return true;
}

void TrovendaleViewModel::updateMenuBar() {
    m_services.notifications.post(Notifications::menuBarSetsUpdated,
                                  {{QStringLiteral("appSets"), QVariant::fromValue(m_appSets)}});
}

// --- Editing ------------------------------------------------------------------

int TrovendaleViewModel::positionOf(const QUuid& id) const {
    // Made once per list, at the first lookup: the search asks for many sets in a row.
    if (m_positions.isEmpty() && !m_appSets.isEmpty()) {
        m_positions.reserve(m_appSets.size());
        for (int position = int(m_appSets.size()) - 1; position >= 0; --position)
            m_positions.insert(m_appSets.at(position).id, position); // the first one wins
    }
    return m_positions.value(id, -1);
}

int TrovendaleViewModel::positionOrReportMissing(const QUuid& id) {
    const int position = positionOf(id);
    if (position < 0)
        setError(TrovendaleError::appSetNotFound());
    return position;
}

int TrovendaleViewModel::positionUnderLock(const StoredSetsGuard& guard, const QUuid& id) {
    return guard.held() ? positionOrReportMissing(id) : -1;
}

std::optional<AppSet> TrovendaleViewModel::appSet(const QUuid& id) const {
    const int position = positionOf(id);
    if (position < 0)
        return std::nullopt;
    return m_appSets.at(position);
}

std::optional<AppSet> TrovendaleViewModel::appSetNamed(const QString& name) {
    const auto named = [this, &name]() -> std::optional<AppSet> {
        const auto it = std::find_if(m_appSets.begin(), m_appSets.end(),
                                     [&name](const AppSet& set) { return set.name == name; });
        return it == m_appSets.end() ? std::nullopt : std::optional<AppSet>(*it);
    };
    if (auto set = named())
        return set;
    // A command may have saved the set a moment ago, before the window
    // followed the file: read the sets again when the file changed.
    if (m_services.settings.changedOnDisk()) {
        const StoredSetsGuard guard = StoredSetsGuard::take(*this, true);
        if (auto set = named())
            return set;
    }
    setError(TrovendaleError::appSetNotFound());
    return std::nullopt;
}

std::optional<AppSet> TrovendaleViewModel::createAppSet(QString name, UndoManager* undoManager) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    if (!guard.held())
        return std::nullopt;
    const QString trimmedName = NameRules::trimmed(name);
    if (trimmedName.isEmpty()) {
        setError(TrovendaleError::emptyName());
        return std::nullopt;
    }
    if (m_selectedApps.isEmpty()) {
        setError(TrovendaleError::noAppsSelected());
        return std::nullopt;
    }
    if (NameRules::isTaken(trimmedName, m_appSets)) {
        setError(TrovendaleError::duplicateName(trimmedName));
        return std::nullopt;
    }
    const AppSet set = AppSet::create(trimmedName, m_selectedApps, m_services.clock.now());
    QList<AppSet> sets = m_appSets;
    sets.append(set);
    setAppSets(std::move(sets));
    saveAppSets();
    setSelectedApps({});
    registerUndoTask(undoManager, tr("New Set"), [this, id = set.id](UndoManager* manager) {
        return undoCreation(manager, id);
    });
    return set;
}

void TrovendaleViewModel::deleteAppSets(QSet<int> positions) {
    // The sets at these positions now, wherever reading them again puts them.
    QList<QUuid> ids;
    for (int position : positions) {
        if (position >= 0 && position < m_appSets.size())
            ids.append(m_appSets.at(position).id);
    }
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    if (!guard.held())
        return;
    QSet<int> current;
    for (const QUuid& id : ids) {
        if (const int position = positionOf(id); position >= 0)
            current.insert(position);
    }
    deleteSets(current, m_services.undoManager);
}

void TrovendaleViewModel::deleteSets(const QSet<int>& positions, UndoManager* undoManager) {
    QList<int> ascending(positions.begin(), positions.end());
    std::sort(ascending.begin(), ascending.end());
    QList<QPair<int, AppSet>> removed;
    for (int position : ascending) {
        if (position >= 0 && position < m_appSets.size())
            removed.append({position, m_appSets.at(position)});
    }
    QList<AppSet> remaining;
    for (int i = 0; i < m_appSets.size(); ++i) {
        if (!positions.contains(i))
            remaining.append(m_appSets.at(i));
    }
    // The new list clears a selection it no longer holds.
    setAppSets(std::move(remaining));
    saveAppSets();
    registerUndoTask(
        undoManager, removed.size() > 1 ? tr("Delete Sets") : tr("Delete Set"),
        [this, removed](UndoManager* manager) { return undoDeletion(manager, removed); });
}

QCoro::Task<> TrovendaleViewModel::undoDeletion(UndoManager* undoManager,
                                                QList<QPair<int, AppSet>> removed) {
    // Ascending former positions: each set goes back exactly where it was.
    QList<AppSet> sets = m_appSets;
    QList<QUuid> restored;
    QStringList renamed;
    for (auto [position, set] : removed) {
        if (positionOf(set.id) >= 0)
            continue; // back already
        // Another process may have taken the name since: the set comes back
        // as a copy would be named, so that names stay unique.
        if (const QString name = freeName(set.name, set.id, sets); name != set.name) {
            set.name = name;
            renamed.append(name);
        }
        sets.insert(std::min<qsizetype>(position, sets.size()), set);
        restored.append(set.id);
    }
    if (restored.isEmpty())
        co_return;
    setAppSets(std::move(sets));
    saveAppSets();
    if (!renamed.isEmpty())
        setError(TrovendaleError::restoredUnderNewName(renamed));
    registerUndoTask(
        undoManager, restored.size() > 1 ? tr("Delete Sets") : tr("Delete Set"),
        [this, restored](UndoManager* manager) { return deleteAgain(manager, restored); });
}

QCoro::Task<> TrovendaleViewModel::deleteAgain(UndoManager* undoManager, QList<QUuid> ids) {
    // One pass over the sets however many were imported.
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    QSet<int> positions;
    for (int position = 0; position < m_appSets.size(); ++position) {
        if (wanted.contains(m_appSets.at(position).id))
            positions.insert(position);
    }
    if (!positions.isEmpty())
        deleteSets(positions, undoManager);
    co_return;
}

void TrovendaleViewModel::duplicateAppSet(AppSet set, UndoManager* undoManager) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    if (!guard.held())
        return;
    const AppSet copy = AppSet::create(uniqueCopyName(set.name), set.applications,
                                       m_services.clock.now(), set.launchConfigs);
    QList<AppSet> sets = m_appSets;
    sets.append(copy);
    setAppSets(std::move(sets));
    saveAppSets();
    registerUndoTask(undoManager, tr("Duplicate Set"), [this, id = copy.id](UndoManager* manager) {
        return undoCreation(manager, id);
    });
}

void TrovendaleViewModel::registerUndoTask(UndoManager* undoManager, const QString& actionName,
                                           UndoManager::DeferredWork work) {
    // Undo steps happen just after the undo command returns, on the next turn.
    if (undoManager)
        undoManager->registerUndoOnNextTurn(actionName, this, std::move(work));
}

QCoro::Task<> TrovendaleViewModel::undoCreation(UndoManager* undoManager, QUuid createdId) {
    // The created set, wherever it is now; nothing if it is already gone.
    const int position = positionOf(createdId);
    if (position >= 0)
        deleteSets({position}, undoManager);
    co_return;
}

QList<AppSet> TrovendaleViewModel::importAppSets(QList<AppSet> sets, UndoManager* undoManager) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    if (!guard.held())
        return {};
    QList<AppSet> all = m_appSets;
    QList<AppSet> imported;
    QList<QUuid> ids;
    // Names looked up, not searched for: a file may hold a hundred thousand sets.
    CopyNames names(all);
    all.reserve(all.size() + sets.size());
    for (AppSet set : sets) {
        const QString name = NameRules::trimmed(set.name);
        if (name.isEmpty()) {
            setError(TrovendaleError::emptyName());
            return {};
        }
        set.name = names.take(name);
        set.id = QUuid::createUuid();
        // The rules every edit keeps, whatever wrote the file: no application
        // twice, one configuration per application.
        set.applications.removeDuplicates();
        QSet<QString> configured;
        set.launchConfigs.removeIf([&configured](const AppLaunchConfig& config) {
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
    setAppSets(std::move(all));
    saveAppSets();
    registerUndoTask(undoManager, imported.size() > 1 ? tr("Import Sets") : tr("Import Set"),
                     [this, ids](UndoManager* manager) { return deleteAgain(manager, ids); });
    return imported;
}

QString TrovendaleViewModel::uniqueCopyName(const QString& name) const {
    return NameRules::uniqueCopyName(name, m_appSets);
}

bool TrovendaleViewModel::renameAppSet(QUuid id, QString newName) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    return guard.held() && renameSet(id, newName, m_services.undoManager);
}

bool TrovendaleViewModel::renameSet(const QUuid& id, const QString& newName,
                                    UndoManager* undoManager) {
    if (std::optional<TrovendaleError> problem = renameProblem(id, newName)) {
        setError(std::move(problem));
        return false;
    }
    const QString trimmedName = NameRules::trimmed(newName);
    const int position = positionOf(id);
    QList<AppSet> sets = m_appSets;
    const QString oldName = sets[position].name;
    sets[position].name = trimmedName;
    setAppSets(std::move(sets));
    saveAppSets();
    registerUndoTask(undoManager, tr("Rename Set"), [this, id, oldName](UndoManager* manager) {
        return renameBack(manager, id, oldName);
    });
    return true;
}

std::optional<TrovendaleError> TrovendaleViewModel::renameProblem(const QUuid& id,
                                                                  const QString& newName) const {
    const QString trimmedName = NameRules::trimmed(newName);
    if (trimmedName.isEmpty())
        return TrovendaleError::emptyName();
    if (NameRules::isTaken(trimmedName, m_appSets, id))
        return TrovendaleError::duplicateName(trimmedName);
    if (positionOf(id) < 0)
        return TrovendaleError::appSetNotFound();
    return std::nullopt;
}

QCoro::Task<> TrovendaleViewModel::renameBack(UndoManager* undoManager, QUuid id, QString oldName) {
    const QString name = freeName(oldName, id, m_appSets);
    renameSet(id, name, undoManager);
    if (name != oldName && positionOf(id) >= 0)
        setError(TrovendaleError::restoredUnderNewName({name}));
    co_return;
}

QString TrovendaleViewModel::freeName(const QString& name, const QUuid& id,
                                      const QList<AppSet>& sets) {
    QList<AppSet> others = sets;
    others.removeIf([&id](const AppSet& other) { return other.id == id; });
    return NameRules::isTaken(name, others) ? NameRules::uniqueCopyName(name, others) : name;
}

bool TrovendaleViewModel::addApplications(QUuid id, QStringList bundleIds) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return false;
    QList<AppSet> sets = m_appSets;
    AppSet& set = sets[position];
    const QStringList oldApplications = set.applications;
    const QList<AppLaunchConfig> oldConfigs = set.launchConfigs;
    QStringList added;
    for (const auto& bundleId : bundleIds) {
        if (!oldApplications.contains(bundleId) && !added.contains(bundleId))
            added.append(bundleId);
    }
    set.applications.append(added);
    set.launchConfigs.removeIf(
        [&added](const AppLaunchConfig& config) { return added.contains(config.bundleId); });
    setAppSets(std::move(sets));
    saveAppSets();
    setSelectedApps({});
    Q_EMIT objectWillChange();
    registerContentsUndo(tr("Add Applications"), id, oldApplications, oldConfigs,
                         m_services.undoManager);
    return true;
}

void TrovendaleViewModel::removeApplication(QString bundleId, QUuid id) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_appSets;
    AppSet& set = sets[position];
    const QStringList oldApplications = set.applications;
    const QList<AppLaunchConfig> oldConfigs = set.launchConfigs;
    set.applications.removeAll(bundleId);
    set.launchConfigs.removeIf(
        [&bundleId](const AppLaunchConfig& config) { return config.bundleId == bundleId; });
    setAppSets(std::move(sets));
    saveAppSets();
    setSelectedApps({});
    Q_EMIT objectWillChange();
    registerContentsUndo(tr("Remove Application"), id, oldApplications, oldConfigs,
                         m_services.undoManager);
}

void TrovendaleViewModel::registerContentsUndo(const QString& actionName, const QUuid& id,
                                               const QStringList& applications,
                                               const QList<AppLaunchConfig>& launchConfigs,
                                               UndoManager* undoManager) {
    registerUndoTask(undoManager, actionName,
                     [this, actionName, id, applications, launchConfigs](UndoManager* manager) {
                         return restoreContents(manager, actionName, id, applications,
                                                launchConfigs);
                     });
}

QCoro::Task<> TrovendaleViewModel::restoreContents(UndoManager* undoManager, QString actionName,
                                                   QUuid id, QStringList applications,
                                                   QList<AppLaunchConfig> launchConfigs) {
    // Found by id: positions move with every deletion in between. A set that
    // is gone is left alone.
    const int position = positionOf(id);
    if (position < 0)
        co_return;
    QList<AppSet> sets = m_appSets;
    AppSet& set = sets[position];
    const QStringList replacedApplications = std::exchange(set.applications, applications);
    const QList<AppLaunchConfig> replacedConfigs = std::exchange(set.launchConfigs, launchConfigs);
    setAppSets(std::move(sets));
    saveAppSets();
    registerContentsUndo(actionName, id, replacedApplications, replacedConfigs, undoManager);
}

void TrovendaleViewModel::saveLaunchConfig(AppLaunchConfig config, QUuid id) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    if (!guard.held())
        return;
    const int position = positionOf(id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_appSets;
    QList<AppLaunchConfig>& configs = sets[position].launchConfigs;
    configs.removeIf([&config](const AppLaunchConfig& c) { return c.bundleId == config.bundleId; });
    configs.append(config);
    setAppSets(std::move(sets));
    saveAppSets();
}

void TrovendaleViewModel::saveArrangement(QUuid id, SetArrangement arrangement) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_appSets;
    sets[position].arrangement = std::move(arrangement);
    setAppSets(std::move(sets));
    saveAppSets();
}

void TrovendaleViewModel::setLaunchOrder(QUuid id, AppSet::LaunchOrder order) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return;
    QList<AppSet> sets = m_appSets;
    sets[position].launchOrder = order;
    sets[position].storedLaunchOrder.reset();
    setAppSets(std::move(sets));
    saveAppSets();
}

bool TrovendaleViewModel::reorderApplications(QUuid id, QStringList applications) {
    const StoredSetsGuard guard = StoredSetsGuard::take(*this);
    const int position = positionUnderLock(guard, id);
    if (position < 0)
        return false;
    QList<AppSet> sets = m_appSets;
    AppSet& set = sets[position];
    QStringList wanted = applications;
    QStringList held = set.applications;
    wanted.sort();
    held.sort();
    if (wanted != held)
        return false;
    const QStringList oldApplications = set.applications;
    set.applications = std::move(applications);
    setAppSets(std::move(sets));
    saveAppSets();
    registerContentsUndo(tr("Reorder Applications"), id, oldApplications,
                         m_appSets.at(position).launchConfigs, m_services.undoManager);
    return true;
}

void TrovendaleViewModel::stepUndo(UndoManager& undoManager, void (UndoManager::*step)()) {
    StoredSetsGuard guard = StoredSetsGuard::take(*this);
    if (!guard.held())
        return;
    (undoManager.*step)();
    // The step's work runs on the next turn, queued just now: the lock is
    // let go in the turn after it, so that its save is made under the lock.
    auto kept = std::make_shared<StoredSetsGuard>(std::move(guard));
    QTimer::singleShot(0, this, [kept] {});
}

// --- Launching ----------------------------------------------------------------

QCoro::Task<> TrovendaleViewModel::launchAppSet(AppSet set) {
    const CancellationToken cancel = m_launchCancellation.token();
    if (cancel.isCancelled())
        co_return; // the program quits
    const int launch = m_launchProgress.begin();
    SetLaunchSequence sequence(
        *this, cancel, [this, launch](const QString& name) { showLaunching(launch, name); });
    try {
        co_await sequence.run(std::move(set));
    } catch (const std::exception& error) {
        qCWarning(trovendaleLog) << "A set launch ended with an error:" << error.what();
    }
    // A cancelled launch finds the view model gone, or its progress cleared.
    if (!cancel.isCancelled())
        endLaunch(launch);
}

void TrovendaleViewModel::showLaunching(int launch, const QString& name) {
    m_launchProgress.show(launch, name);
    setLaunchingAppName(name);
}

void TrovendaleViewModel::endLaunch(int launch) {
    m_launchProgress.end(launch);
    if (m_launchProgress.current() != m_launchingAppName)
        setLaunchingAppName(m_launchProgress.current());
}

void TrovendaleViewModel::cancelLaunches() {
    m_launchCancellation.cancel();
    m_launchProgress.clear();
    if (m_launchingAppName)
        setLaunchingAppName(std::nullopt);
}

// --- Quitting -----------------------------------------------------------------

QCoro::Task<QStringList> TrovendaleViewModel::quitAppSet(AppSet set) {
    const CancellationToken cancel = m_launchCancellation.token();
    const std::optional<AppSet> current = appSet(set.id);
    if (cancel.isCancelled() || !current || !m_services.closer || m_quitting.contains(set.id))
        co_return QStringList{};
    Q_EMIT objectWillChange();
    m_quitting.insert(set.id);
    Q_EMIT quittingChanged();

    SetQuitSequence sequence(*m_services.closer, m_services.clock, cancel);
    QStringList stillRunning;
    try {
        stillRunning =
            co_await sequence.run(SetLaunchSequence::launchOrder(*current, m_installedApps));
    } catch (const CancellationError&) {
        co_return QStringList{}; // the view model may be gone
    } catch (const std::exception& error) {
        qCWarning(trovendaleLog) << "Quitting a set ended with an error:" << error.what();
    }
    Q_EMIT objectWillChange();
    m_quitting.remove(set.id);
    Q_EMIT quittingChanged();
    if (!stillRunning.isEmpty()) {
        QStringList names;
        for (const QString& bundleId : std::as_const(stillRunning))
            names.append(SetLaunchSequence::displayName(m_installedApps, bundleId));
        setError(TrovendaleError::appsStillRunning(names));
    }
    co_return stillRunning;
}

// --- The catalogue ------------------------------------------------------------

void TrovendaleViewModel::loadCachedInstalledApps() {
    m_cacheRead = true;
    m_catalogueUpdateTime = m_services.settings.doubleValue(SettingsKeys::appsLastUpdateTime);
    const auto bytes = m_services.settings.data(SettingsKeys::cachedInstalledApps);
    if (!bytes)
        return;
    try {
        setInstalledApps(CachedAppInfos::decode(*bytes));
        m_catalogueKnown = true;
    } catch (const DecodingError&) {
        // An unreadable cache is as good as none.
    }
}

QCoro::Task<> TrovendaleViewModel::loadInstalledApps() {
    if (!m_cacheRead)
        loadCachedInstalledApps();
    // A fresh time stamp counts only over a cache that was read: without
    // one, the catalogue would stay empty until the hour passes.
    if (m_catalogueKnown &&
        secondsSinceEpoch(m_services.clock.now()) - m_catalogueUpdateTime < catalogLifetimeSeconds)
        co_return;
    if (!m_services.catalog)
        co_return;
    if (!m_scans)
        m_scans = std::make_unique<CatalogScanQueue>(*m_services.catalog);
    // The scan runs on a worker thread; the window keeps turning under its overlay.
    if (m_loadsRunning++ == 0)
        setIsLoading(true);
    QPointer<TrovendaleViewModel> self(this);
    CatalogScanQueue::Result result = co_await m_scans->scan();
    if (result.abandoned || !self)
        co_return; // the view model is going away
    const bool newer = result.generation > m_appliedScan;
    if (newer) {
        m_appliedScan = result.generation;
        setInstalledApps(result.apps);
        m_catalogueKnown = true;
    }
    if (--m_loadsRunning == 0)
        setIsLoading(false);
    if (newer)
        saveInstalledAppsCache(result.apps);
}

void TrovendaleViewModel::saveInstalledAppsCache(const QList<AppInfo>& apps) {
    m_catalogueUpdateTime = secondsSinceEpoch(m_services.clock.now());
    m_cacheWriter->save(apps, m_catalogueUpdateTime);
}

void TrovendaleViewModel::forgetCatalogueUpdateTime() {
    // Read before the writer may touch the cache.
    if (!m_cacheRead)
        loadCachedInstalledApps();
    m_catalogueUpdateTime = 0;
    m_cacheWriter->forgetUpdateTime();
}

QCoro::Task<> TrovendaleViewModel::catalogueCacheWritten() {
    return m_cacheWriter->written();
}

void TrovendaleViewModel::warnOfFailedCacheWrite(const QString& why) {
    // The cache is only a head start for the next scan: failing it fails no command.
    const QString text = QStringLiteral("Failed to save the application cache: ") + why;
    qCWarning(trovendaleLog).noquote() << text;
    Q_EMIT warned(text);
}

void TrovendaleViewModel::setUpFileWatcher() {
    if (!m_services.watcherFactory || !m_services.catalog)
        return;
    QPointer<TrovendaleViewModel> self(this);
    m_fileWatcher = m_services.watcherFactory->watch(m_services.catalog->watchedFolders(), [self] {
        if (self)
            self->handleFolderChange();
    });
}

void TrovendaleViewModel::handleFolderChange() {
    // A burst of changes (a package writing many entries) waits out one delay.
    if (m_rescanWaiting)
        return;
    m_rescanWaiting = true;
    startOnNextTurn(this, [this] { return rescanAfterFolderChange(); });
}

QCoro::Task<> TrovendaleViewModel::rescanAfterFolderChange() {
    QPointer<TrovendaleViewModel> self(this);
    co_await m_services.clock.sleep(folderChangeDelay);
    if (!self)
        co_return;
    m_rescanWaiting = false;
    forgetCatalogueUpdateTime();
    co_await loadInstalledApps();
}
