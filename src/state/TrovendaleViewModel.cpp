/*
 * Holds the state the window shows and leaves the work to three helpers: SetEditing changes and
 * stores the sets, SetRunner launches and quits them, and CatalogLoader finds the installed
 * applications. Their results come back through the setters here, which emit objectWillChange
 * before a change and a signal of their own after it. Lookups by identifier use an index of
 * positions, made when first needed and dropped when the list's order or membership changes. The
 * constructor creates the helpers in the order they depend on each other, and the destructor ends
 * the runs first.
 */
#include "TrovendaleViewModel.h"

#include "CatalogLoader.h"
#include "SetEditing.h"
#include "SetRunner.h"
#include "StoredSetsGuard.h"
#include "model/AppStorageError.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/NextTurn.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

TrovendaleViewModel::TrovendaleViewModel(const ViewModelServices& services, QObject* parent)
    : QObject(parent), m_services(services) {
    SettingsStore& settings = m_services.settings;
    // Kept apart from the value, because a flag stored as false differs from no flag at all. With
    // sets already stored, a missing flag means no first start, while a stored false still means
    // one.
    const bool hasLaunchedStored = settings.contains(SettingsKeys::hasLaunched);
    m_isFirstLaunch = !settings.boolValue(SettingsKeys::hasLaunched);

    m_editing = std::make_unique<SetEditing>(*this);
    // False when the sets could not be read; an empty list alone would not tell that from having
    // no sets.
    const bool loaded = m_editing->readStoredSets();
    // Sets written from outside while "hasLaunched" was never set: not a first
    // start, and nothing of theirs is overwritten.
    if (!hasLaunchedStored && (!loaded || !m_appSets.isEmpty()))
        m_isFirstLaunch = false;
    // Writes the empty list only after a successful read, so that stored sets which could not be
    // read are not replaced by nothing.
    if (m_services.saveAtFirstStart && m_isFirstLaunch && loaded && m_appSets.isEmpty())
        m_editing->saveAppSets();

    m_catalog = std::make_unique<CatalogLoader>(settings, m_services.clock, m_services.catalog,
                                                m_services.watcherFactory);
    // Connected before loadCache() runs, so that whatever it emits already reaches the setters.
    connect(m_catalog.get(), &CatalogLoader::found, this, &TrovendaleViewModel::setInstalledApps);
    connect(m_catalog.get(), &CatalogLoader::loadingChanged, this,
            &TrovendaleViewModel::setIsLoading);
    connect(m_catalog.get(), &CatalogLoader::warned, this, &TrovendaleViewModel::warned);
    if (services.readCatalogueCacheAtStart)
        m_catalog->loadCache();
    // Answers a request for the sets by posting the current list.
    m_services.notifications.addObserver(Notifications::updateMenuBarSets, this,
                                         [this](const QVariantMap&) { updateMenuBar(); });
    m_catalog->watchFolders();
    if (m_services.refreshCatalogAtStartUp && m_services.catalog)
        startOnNextTurn(this, [this] { return m_catalog->load(); });
    // Made after m_editing, which it keeps a reference to.
    m_runner = std::make_unique<SetRunner>(*this, *m_editing);
    connect(m_runner.get(), &SetRunner::progressChanged, this,
            &TrovendaleViewModel::setLaunchingAppName);
    // Runs are given up when the program begins to quit, which can be well before this object is
    // destroyed.
    if (const QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, m_runner.get(), &SetRunner::cancelAll);
}

TrovendaleViewModel::~TrovendaleViewModel() {
    // The launches end now, while everything they used is still whole.
    m_runner.reset();
}

// --- Published fields ---------------------------------------------------------

void TrovendaleViewModel::setAppSets(QList<AppSet> sets) {
    Q_EMIT objectWillChange();
    // An edit within sets (a rename, new applications) keeps every position.
    if (!std::equal(sets.cbegin(), sets.cend(), m_appSets.cbegin(), m_appSets.cend(),
                    [](const AppSet& a, const AppSet& b) { return a.id == b.id; }))
        m_positions.clear();
    // Replaced only now, since the comparison above needs the old list. Going from [A, B] to [A,
    // B] with B renamed keeps the index; [B, A] or [A] clears it, and positionOf() makes it anew.
    m_appSets = std::move(sets);
    Q_EMIT appSetsChanged();
    // After the new list is out: a slot that follows the selection must not
    // find the gone set still published.
    if (m_selectedSetId && positionOf(*m_selectedSetId) < 0)
        setSelectedSetId(std::nullopt);
}

void TrovendaleViewModel::setSelectedApps(QStringList apps) {
    Q_EMIT objectWillChange();
    // Keeps the first of equal identifiers. toggleSelectedApp() removes a single occurrence, so a
    // duplicate would leave the application selected.
    apps.removeDuplicates();
    m_selectedApps = std::move(apps);
    Q_EMIT selectedAppsChanged();
}

void TrovendaleViewModel::toggleSelectedApp(const QString& bundleId) {
    QStringList apps = m_selectedApps;
    // removeOne() tells whether the identifier was there; if not, it goes to the end, so the list
    // keeps the order of selection.
    if (!apps.removeOne(bundleId))
        apps.append(bundleId);
    setSelectedApps(apps);
}

void TrovendaleViewModel::setInstalledApps(QList<AppInfo> apps) {
    Q_EMIT objectWillChange();
    m_installedApps = std::move(apps);
    Q_EMIT installedAppsChanged();
}

QList<AppInfo> TrovendaleViewModel::installedAppsAmong(const QStringList& bundleIds) const {
    // The loader gets the list held here along with the identifiers, as this object is the one
    // that keeps the published catalogue.
    return m_catalog->installedAmong(bundleIds, m_installedApps);
}

void TrovendaleViewModel::setIsLoading(bool loading) {
    Q_EMIT objectWillChange();
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

// The old value is not compared, so the same error set twice is announced twice. None clears the
// error.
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
    // Has to be taken before the assignment. Selecting B while A is selected emits
    // objectWillChange before and after the change; selecting A again emits it only before.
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
    // Stored the other way round: firstLaunch false writes hasLaunched true. If the write fails
    // the error is published, but the new value still holds for this run.
    if (!m_services.settings.setValue(SettingsKeys::hasLaunched, !firstLaunch))
        reportFailedWrite();
    Q_EMIT isFirstLaunchChanged();
}

// --- Loading and saving -------------------------------------------------------

void TrovendaleViewModel::loadAppSets() {
    m_editing->readStoredSets();
}

void TrovendaleViewModel::syncMenuEntries() {
    m_editing->syncMenuEntries();
}

bool TrovendaleViewModel::reloadChangedSets() {
    // take() itself does the reload when the file has changed, and the lock is released on return.
    // False means that another program holds the lock and a later try may work; a lock that fails
    // for another reason gives true.
    const StoredSetsGuard guard = StoredSetsGuard::take(*this, true);
    return !guard.busy();
}

void TrovendaleViewModel::reportFailedWrite() {
    // The reason is the store's last write error, so this belongs directly after the write that
    // failed.
    setError(TrovendaleError::saveFailed(AppStorageError(AppStorageError::Kind::persistenceFailed,
                                                         m_services.settings.lastWriteError())
                                             .description()));
}

void TrovendaleViewModel::updateMenuBar() {
    // The list travels as a copy inside the notification, so later changes here do not reach it.
    m_services.notifications.post(Notifications::menuBarSetsUpdated,
                                  {{QStringLiteral("appSets"), QVariant::fromValue(m_appSets)}});
}

// --- Finding sets -------------------------------------------------------------

int TrovendaleViewModel::positionOf(const QUuid& id) const {
    // Made once per list, at the first lookup: the search asks for many sets in a row.
    if (m_positions.isEmpty() && !m_appSets.isEmpty()) {
        m_positions.reserve(m_appSets.size());
        // Goes backwards because insert() replaces an earlier entry: for the identifiers [A, B, A]
        // it stores A at 2, B at 1, then A at 0, and A is found at 0.
        for (int position = int(m_appSets.size()) - 1; position >= 0; --position)
            m_positions.insert(m_appSets.at(position).id, position); // the first one wins
    }
    // -1 stands for a set that is not in the list; callers test for a negative position before
    // they use it as an index.
    return m_positions.value(id, -1);
}

std::optional<AppSet> TrovendaleViewModel::appSet(const QUuid& id) const {
    const int position = positionOf(id);
    if (position < 0)
        return std::nullopt;
    return m_appSets.at(position);
}

std::optional<AppSet> TrovendaleViewModel::appSetNamed(const QString& name) {
    // Run once before and once after the reload. It compares names exactly, case included, and
    // gives a copy of the first match, since a reload may replace the list.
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
        // Taken quietly: if the lock cannot be had, the caller sees only the "not found" error
        // below. The guard reloads the sets if needed and is released at the end of this block.
        const StoredSetsGuard guard = StoredSetsGuard::take(*this, true);
        if (auto set = named())
            return set;
    }
    setError(TrovendaleError::appSetNotFound());
    return std::nullopt;
}

// --- Editing (SetEditing) -----------------------------------------------------

std::optional<AppSet> TrovendaleViewModel::createAppSet(QString name, UndoManager* undoManager,
                                                        QList<AppPlacement> placements) {
    return m_editing->createAppSet(name, undoManager, std::move(placements));
}

void TrovendaleViewModel::deleteAppSets(QSet<int> positions) {
    // Positions refer to the list as it is now, whereas the edits below take identifiers or whole
    // sets; a reload in between can shift them.
    m_editing->deleteAppSets(positions);
}

void TrovendaleViewModel::duplicateAppSet(AppSet set, UndoManager* undoManager) {
    m_editing->duplicateAppSet(set, undoManager);
}

QList<AppSet> TrovendaleViewModel::importAppSets(QList<AppSet> sets, UndoManager* undoManager) {
    return m_editing->importAppSets(std::move(sets), undoManager);
}

bool TrovendaleViewModel::renameAppSet(QUuid id, QString newName) {
    return m_editing->renameAppSet(id, newName);
}

std::optional<TrovendaleError> TrovendaleViewModel::renameProblem(const QUuid& id,
                                                                  const QString& newName) const {
    return m_editing->renameProblem(id, newName);
}

bool TrovendaleViewModel::addApplications(QUuid id, QStringList bundleIds) {
    return m_editing->addApplications(id, bundleIds);
}

void TrovendaleViewModel::removeApplication(QString bundleId, QUuid id) {
    m_editing->removeApplication(bundleId, id);
}

void TrovendaleViewModel::saveLaunchConfig(AppLaunchConfig config, QUuid id) {
    m_editing->saveLaunchConfig(config, id);
}

void TrovendaleViewModel::saveArrangement(QUuid id, SetArrangement arrangement) {
    m_editing->saveArrangement(id, std::move(arrangement));
}

void TrovendaleViewModel::setLaunchOrder(QUuid id, AppSet::LaunchOrder order) {
    m_editing->setLaunchOrder(id, order);
}

bool TrovendaleViewModel::reorderApplications(QUuid id, QStringList applications) {
    return m_editing->reorderApplications(id, std::move(applications));
}

void TrovendaleViewModel::stepUndo(UndoManager& undoManager, void (UndoManager::*step)()) {
    // `step` is the UndoManager member to call, so different steps can share this one path.
    m_editing->stepUndo(undoManager, step);
}

// --- Running sets (SetRunner) -------------------------------------------------

QCoro::Task<> TrovendaleViewModel::launchAppSet(AppSet set) {
    // Not a coroutine itself: the runner's task goes straight to the caller, and the set is moved
    // into it.
    return m_runner->launch(std::move(set));
}

QCoro::Task<QStringList> TrovendaleViewModel::quitAppSet(AppSet set) {
    return m_runner->quit(std::move(set));
}

bool TrovendaleViewModel::isQuitting(const QUuid& id) const {
    // Needs m_runner, which exists only from the end of the constructor until the destructor
    // begins; the same holds for launching and quitting.
    return m_runner->isQuitting(id);
}

// --- The catalogue (CatalogLoader) --------------------------------------------

QCoro::Task<> TrovendaleViewModel::loadInstalledApps() {
    // The same load that the constructor starts when refreshCatalogAtStartUp is set, here with a
    // task the caller can wait for.
    return m_catalog->load();
}

void TrovendaleViewModel::forgetCatalogueUpdateTime() {
    m_catalog->forgetUpdateTime();
}

QCoro::Task<> TrovendaleViewModel::catalogueCacheWritten() {
    return m_catalog->cacheWritten();
}
