/*
 * An in-memory desktop and folder access for tests, which answer from what the test has set and
 * record what they are asked to do. A launch marks its application as running with a number of
 * checks to go, and isFinishedLaunching counts that number down, so start-up progress depends on
 * how often it is polled and not on time passing.
 */
#include "FakeDesktop.h"

#include "FakeClock.h"

#include <QFileInfo>
#include <stdexcept>

QUrl FakeDesktop::locationOf(const QString& bundleId) {
    return QUrl::fromLocalFile(QStringLiteral("/apps/") + bundleId + QStringLiteral(".desktop"));
}

// checksToFinish counts calls of isFinishedLaunching: 0 is finished at once, 2 answers false and
// then true, and a negative number never finishes.
void FakeDesktop::setRunning(const QString& bundleId, int checksToFinish) {
    m_running.insert(bundleId, checksToFinish);
}

QStringList FakeDesktop::launchedIds() const {
    QStringList ids;
    for (const auto& launch : m_launches)
        ids.append(launch.bundleId);
    return ids;
}

std::optional<QUrl> FakeDesktop::urlForApplication(const QString& bundleId) const {
    if (!m_installed.contains(bundleId))
        return std::nullopt;
    return locationOf(bundleId);
}

std::optional<QString> FakeDesktop::bundleIdentifier(const QUrl& location) const {
    const QString id = QFileInfo(location.toLocalFile()).completeBaseName();
    // The name alone is not enough: the location must be exactly the one locationOf gives, so an
    // entry of the same name in another folder is unknown.
    if (!m_installed.contains(id) || location != locationOf(id))
        return std::nullopt;
    return id;
}

bool FakeDesktop::fileExists(const QString& path) const {
    if (path.startsWith(QStringLiteral("/apps/")))
        return m_installed.contains(QFileInfo(path).completeBaseName());
    return m_files.contains(path);
}

bool FakeDesktop::takesLinks(const QUrl& location) const {
    return !m_noLinks.contains(QFileInfo(location.toLocalFile()).completeBaseName());
}

QCoro::Task<std::optional<QString>> FakeDesktop::launch(QUrl location, QList<QUrl> items,
                                                        CancellationToken cancel) {
    const QString id = QFileInfo(location.toLocalFile()).completeBaseName();
    const Launch launch{id, items, m_clock.elapsed(), cancel};
    // The callback runs before the launch is recorded, so launchedIds does not yet include it.
    if (onLaunch)
        onLaunch(launch);
    m_launches.append(launch);
    // Recorded above, so launches that throw or fail count as attempts too, but they never mark
    // the application as running.
    if (m_throwing.contains(id))
        throw std::runtime_error("the desktop went away");
    if (m_failures.contains(id))
        co_return m_failures.value(id);
    // As the real desktop: a link is refused rather than dropped.
    if (m_noLinks.contains(id) && std::any_of(items.cbegin(), items.cend(),
                                              [](const QUrl& item) { return !item.isLocalFile(); }))
        co_return QStringLiteral("%1 takes no links").arg(id);
    // An application already running keeps its count, including one given by setRunning.
    if (!m_running.contains(id))
        m_running.insert(id, m_checksAfterLaunch);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FakeDesktop::openWithDefaultHandler(QUrl url,
                                                                        CancellationToken) {
    m_defaultOpens.append(url);
    co_return m_defaultFailure;
}

QCoro::Task<QList<RunningApplication>> FakeDesktop::withBundleIdentifier(QString bundleId) {
    if (!m_running.contains(bundleId))
        co_return QList<RunningApplication>{};
    co_return QList<RunningApplication>{RunningApplication{bundleId, {4242}}};
}

QCoro::Task<QStringList> FakeDesktop::runningAmong(QStringList bundleIds) {
    bundleIds.removeIf([this](const QString& bundleId) { return !m_running.contains(bundleId); });
    co_return bundleIds;
}

QCoro::Task<bool> FakeDesktop::isFinishedLaunching(RunningApplication application) {
    ++m_checks[application.bundleId];
    int& remaining = m_running[application.bundleId];
    if (remaining < 0)
        co_return false;
    if (remaining == 0)
        co_return true;
    --remaining;
    co_return remaining == 0;
}

QCoro::Task<> FakeDesktop::activate(RunningApplication application) {
    m_activations.append(application.bundleId);
    co_return;
}

bool FakeFolderAccess::canRead(const QString& path) const {
    if (!unreadable.contains(path))
        return true;
    for (const QUrl& folder : m_held) {
        // The added slash keeps a grant for "/a/b" from covering "/a/bc".
        if (path.startsWith(folder.toLocalFile() + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool FakeFolderAccess::startAccessing(const QUrl& folder) {
    // Noted even when the grant is then refused, so started lists attempts, not folders held.
    started.append(folder);
    if (!grantsWork)
        return false;
    m_held.append(folder);
    return true;
}

void FakeFolderAccess::stopAccessing(const QUrl& folder) {
    stopped.append(folder);
    // Removes one entry only, so a folder started twice stays readable until it is stopped twice.
    m_held.removeOne(folder);
}

QCoro::Task<std::optional<QUrl>> FakeFolderPanel::chooseFolder(FolderAccessRequest request) {
    requests.append(request);
    co_return answer;
}
