/*
 * Runs launches and quits as coroutines that share one cancellation source; each takes a token at
 * its start. During a launch the launch sequence calls back into this object for sets, services
 * and the launch stamp, and its progress goes out through progressChanged. A quit marks its set in
 * m_quitting, lets a SetQuitSequence ask the applications, and turns what still runs into the view
 * model's error. After a cancellation this object may be gone, so a run given up must not touch a
 * member when it resumes.
 */
#include "SetRunner.h"

#include "SetEditing.h"
#include "SetLaunchSequence.h"
#include "SetQuitSequence.h"
#include "TrovendaleViewModel.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"
#include "platform/Clock.h"
#include "platform/LogChannel.h"
#include "platform/SettingsLocking.h"

#include <QPointer>

SetRunner::SetRunner(TrovendaleViewModel& viewModel, SetEditing& editing)
    : m_viewModel(viewModel), m_editing(editing), m_services(viewModel.services()) {}

SetRunner::~SetRunner() {
    m_cancellation.cancel();
}

// --- Launching ----------------------------------------------------------------

QCoro::Task<> SetRunner::launch(AppSet set) {
    // Kept in the coroutine's frame, so it can still be asked after the wait, when m_cancellation
    // may no longer exist.
    const CancellationToken cancel = m_cancellation.token();
    if (cancel.isCancelled())
        co_return; // the program quits
    const int launch = m_progress.begin();
    SetLaunchSequence sequence(
        *this, cancel, [this, launch](const QString& name) { showLaunching(launch, name); });
    // Errors stop here, so a launch that fails still has its progress ended below.
    try {
        co_await sequence.run(std::move(set));
    } catch (const std::exception& error) {
        qCWarning(trovendaleLog) << "A set launch ended with an error:" << error.what();
    }
    // A cancelled launch finds the view model gone, or its progress cleared.
    if (!cancel.isCancelled())
        endLaunch(launch);
}

void SetRunner::showLaunching(int launch, const QString& name) {
    m_progress.show(launch, name);
    Q_EMIT progressChanged(name);
}

void SetRunner::endLaunch(int launch) {
    m_progress.end(launch);
    // With two launches running, the end of one may leave the name shown as it is; then nothing is
    // emitted.
    if (m_progress.current() != m_viewModel.launchingAppName())
        Q_EMIT progressChanged(m_progress.current());
}

void SetRunner::cancelAll() {
    // Cancelled before the progress is cleared, so that a launch resuming later skips endLaunch().
    // The source stays cancelled, which makes launch() and quit() return at once from here on.
    m_cancellation.cancel();
    m_progress.clear();
    if (m_viewModel.launchingAppName())
        Q_EMIT progressChanged(std::nullopt);
}

QCoro::Task<bool> SetRunner::stampLaunch(QUuid id) {
    // Turns null if the runner is destroyed during the wait for the lock; it has to be checked
    // before any member is used again.
    QPointer<SetRunner> self(this);
    // Lives until the coroutine returns, so the reload, the stamp and the save all happen under
    // this one lock.
    const LockAttempt held = co_await lockSettingsForChanges(m_services.settings, m_services.clock);
    if (!self)
        co_return false;
    if (!held.lock) {
        m_viewModel.setError(TrovendaleError::saveFailed(
            AppStorageError(AppStorageError::Kind::persistenceFailed, held.error).description()));
        co_return false;
    }
    // Another process may have saved since the sets were read: the stamp goes
    // into what is stored now, so that none of its changes is overwritten.
    if (m_services.storage.changedSinceLoad() && !m_editing.readStoredSets())
        co_return false;
    // Looked up only after the reload, which may have moved the set or dropped it.
    const int position = m_viewModel.positionOf(id);
    if (position < 0)
        co_return false;
    QList<AppSet> sets = m_viewModel.appSets();
    sets[position].lastLaunchDate = m_services.clock.now();
    m_viewModel.setAppSets(std::move(sets));
    m_editing.saveAppSets();
    co_return true;
}

// --- What the launch sequence sees --------------------------------------------

std::optional<AppSet> SetRunner::currentSet(const QUuid& id) const {
    return m_viewModel.appSet(id);
}

QList<AppInfo> SetRunner::installedAppsAmong(const QStringList& bundleIds) const {
    return m_viewModel.installedAppsAmong(bundleIds);
}

void SetRunner::report(TrovendaleError error) {
    m_viewModel.setError(std::move(error));
}

WorkspaceHelper* SetRunner::workspace() const {
    return m_services.workspace;
}

WindowPlacer* SetRunner::placer() const {
    return m_services.placer;
}

Clock& SetRunner::clock() const {
    return m_services.clock;
}

// --- Quitting -----------------------------------------------------------------

QCoro::Task<QStringList> SetRunner::quit(AppSet set) {
    const CancellationToken cancel = m_cancellation.token();
    // The set as it is in the list now; the caller's copy may be out of date and serves only for
    // its id.
    const std::optional<AppSet> current = m_viewModel.appSet(set.id);
    // Each of these cases gives the same empty list as a quit that left nothing running.
    if (cancel.isCancelled() || !current || !m_services.closer || m_quitting.contains(set.id))
        co_return QStringList{};
    // Marked before the first suspension, so that a second quit of the same set is turned away by
    // the check above.
    setQuitting(set.id, true);

    SetQuitSequence sequence(*m_services.closer, m_services.clock, cancel);
    QStringList stillRunning;
    const QList<AppInfo> installed = m_viewModel.installedApps();
    try {
        stillRunning = co_await sequence.run(SetLaunchSequence::launchOrder(*current, installed));
    } catch (const CancellationError&) {
        co_return QStringList{}; // the view model may be gone
    } catch (const std::exception& error) {
        qCWarning(trovendaleLog) << "Quitting a set ended with an error:" << error.what();
    }
    // Reached after a normal end and after an error, but not after a cancellation, when m_quitting
    // may be destroyed.
    setQuitting(set.id, false);
    if (!stillRunning.isEmpty()) {
        // Read again, as the catalogue may have changed while the applications were closing.
        const QList<AppInfo> named = m_viewModel.installedApps();
        QStringList names;
        for (const QString& bundleId : std::as_const(stillRunning))
            names.append(SetLaunchSequence::displayName(named, bundleId));
        m_viewModel.setError(TrovendaleError::appsStillRunning(names));
    }
    co_return stillRunning;
}

// The view model publishes this state, so its signals are emitted from here: objectWillChange
// before the change, quittingChanged after it.
void SetRunner::setQuitting(const QUuid& id, bool quitting) {
    Q_EMIT m_viewModel.objectWillChange();
    if (quitting)
        m_quitting.insert(id);
    else
        m_quitting.remove(id);
    Q_EMIT m_viewModel.quittingChanged();
}
